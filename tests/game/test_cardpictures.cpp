// The card pictures: the stores, the wrapper of the card-set library, and the
// fall-back to the built-in pictures when the library cannot be created.

#include "game/clsDLL.h"
#include "game/frmPic.h"
#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "cardset/trelkin.h"
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "shell/modMusic.h"
#include "tests/game/GameFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// QImage's == also compares formats, so a picture is brought to ARGB32 before it is compared with
// another.
QImage Image(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

// A stand-in for the preferences dialog: a window of that name with its preview boxes.
class FrmOptionsProbe : public Form {
public:
    FrmOptionsProbe() : Form(QStringLiteral("frmOptions"))
    {
        // The control index 2 of the second box is the number the tests pass to GetCardBacks to
        // reach it; the first box is reached with 99 instead.
        picCardBack = new PictureBox(this, QStringLiteral("picCardBack"), 0);
        filePic2 = new PictureBox(this, QStringLiteral("FilePic"), 2);
    }
    PictureBox* picCardBack;
    PictureBox* filePic2;
};

} // namespace

// Installs the home but does not start the program, so a test can use the stores and the wrapper
// directly, or change the player record or the registry before it calls StartProgram.
class CardPicturesTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Install();
    }
};

TEST_F(CardPicturesTest, FaceStylesTheLibraryDoesNotHaveFallBackToTheBuiltInSheet)
{
    clsDLL cards;
    // Taken before the first GetCardFaces, which overwrites this shared sheet; later there would
    // be no built-in picture left to compare with.
    const QImage builtIn = Image(frmStdSm->imgALL->Picture());
    // The order matters: 4 puts a library sheet in the store first, so 0 has something to undo,
    // and 2 does the same for the final 1.
    const struct {
        int picked;
        int after;
    } cases[] = {{4, 4}, {0, 1}, {5, 1}, {2, 2}, {1, 1}};
    for (const auto& c : cases) {
        // GetCardFaces writes the style it settled on back into its argument, so it gets a copy of
        // the constant case.
        int picked = c.picked;
        cards.GetCardFaces(picked);
        EXPECT_EQ(picked, c.after) << c.picked;
        const QImage shown = Image(frmStdSm->imgALL->Picture());
        // Styles from 2 up are library faces counted from 0: style 4 shows face 2. Style 1 is the
        // built-in sheet.
        if (c.after == 1)
            EXPECT_EQ(shown, builtIn) << "style 1 brings the built-in sheet back exactly";
        else
            EXPECT_EQ(shown, LibraryFace(static_cast<int16_t>(c.after - 2))) << c.picked;
    }
    // Three decks make the library styles 2, 3 and 4, which is why 5 falls back above.
    EXPECT_EQ(cards.GetDecksQuantity(), 3);
    EXPECT_EQ(cards.GetBacksQuantity(), 9);
}

TEST_F(CardPicturesTest, BacksGoToTheStoreOrToThePreferencesPreview)
{
    clsDLL cards;
    // Back styles from 1 up are library backs counted from 0, so style 9, the last of the nine, is
    // back 8.
    cards.GetCardBacks(9, frmPic.get(), 0, false);
    EXPECT_EQ(Image(frmPic->FilePic(0)->Picture()), LibraryBack(8));
    // Style 0 is the built-in back, kept in FilePic(4); it has to replace the library back the
    // previous call left in FilePic(0).
    cards.GetCardBacks(0, frmPic.get(), 0, false);
    EXPECT_EQ(Image(frmPic->FilePic(0)->Picture()), Image(frmPic->FilePic(4)->Picture()));

    FrmOptionsProbe options;
    cards.GetCardBacks(3, &options, 99, false);
    EXPECT_EQ(Image(options.picCardBack->Picture()), LibraryBack(2));
    EXPECT_EQ(options.picCardBack->BackColor(), 0x00000080);
    cards.GetCardBacks(5, &options, 2, false);
    EXPECT_EQ(Image(options.filePic2->Picture()), LibraryBack(4));
    // The previous call filled this box, so a null picture here proves that the small size clears
    // it and does not merely leave it alone.
    cards.GetCardBacks(5, &options, 2, true);
    EXPECT_TRUE(options.filePic2->Picture().isNull()) << "the small size is an empty picture";
}

TEST_F(CardPicturesTest, AStyleTheLibraryRefusesIsARunTimeError)
{
    clsDLL cards;
    // Unlike 0 and 5, which fall back to the built-in sheet, -1 is passed on and refused.
    int picked = -1;
    try {
        cards.GetCardFaces(picked);
        FAIL() << "a negative face style reaches the library";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("Card Face style doesn't exist"));
    }
    // One past the nine backs: a back style out of range throws where a face style of 5 falls
    // back.
    EXPECT_THROW(cards.GetCardBacks(10, frmPic.get(), 0, false), RuntimeError);
}

TEST_F(CardPicturesTest, APlayersLibraryPicturesAreLoadedAtStartUp)
{
    // Both styles must be in the record before StartProgram, since the start-up is what loads the
    // pictures from it.
    AddCurrentPlayer("Ann", [](PlayerRecord& ann) {
        ann.FaceStyle = 4;
        ann.BackStyle = 9;
    });

    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(Image(frmStdSm->imgALL->Picture()), LibraryFace(2));
    EXPECT_EQ(Image(frmPic->FilePic(0)->Picture()), LibraryBack(8));
}

TEST_F(CardPicturesTest, WithoutTheLibraryStartUpCompletesWithTheBuiltInPictures)
{
    // Without the registry the library object cannot be created; the throw checked next confirms
    // that before the start-up is tried.
    ASSERT_TRUE(QFile::remove(ComponentRegistryPath()));
    EXPECT_THROW(clsDLL(), RuntimeError);

    AddCurrentPlayer("Ann", [](PlayerRecord& ann) {
        ann.FaceStyle = 3;
        ann.BackStyle = 2;
        ann.CompactLayout = -1;
    });

    // The answer is queued first because the message box opens inside StartProgram. One log entry
    // is expected although the record asks for both a library face and a library back.
    DialogScript::AnswerButton(vbOK);
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.contains("not registered"));
    EXPECT_TRUE(DialogScript::Log()[0].prompt.contains("verrano-install"));
    // The record's 3 and 2 have given way to the built-in styles, 1 for faces and 0 for backs.
    EXPECT_EQ(gDeckFaceStyle, 1);
    EXPECT_EQ(gBackStyle, 0);
    EXPECT_EQ(Image(frmPic->FilePic(0)->Picture()), Image(frmPic->FilePic(4)->Picture()));
    EXPECT_EQ(gNoIntroMusic, 0) << "music has nothing to do with the card pictures";
    EXPECT_EQ(gNoMediaPlayer, 0);
    EXPECT_EQ(gCompactLayout, -1) << "the rest of the table's set-up still runs";
    EXPECT_EQ(gRoundOver, -1);
}

TEST_F(CardPicturesTest, PopUpMenuEntries)
{
    frmPic->mnuNoise(2)->trigger();
    EXPECT_EQ(gSoundOff, 2);
    frmPic->mnuNoise(0)->trigger();
    EXPECT_EQ(gSoundOff, 0);
    EXPECT_EQ(frmPic->mnuNoise(2)->text(), QStringLiteral("Sound Effects Off"));

    // Starts from a known 0, so Cancel is seen to leave the flag alone and Remove to set it to -1.
    gRemoveSong = 0;
    frmPic->MusicCancel->trigger();
    EXPECT_EQ(gRemoveSong, 0);
    frmPic->MusicRemove->trigger();
    EXPECT_EQ(gRemoveSong, -1);

    frmPic->ToNet(2)->trigger();
    EXPECT_EQ(frmPic->iNetChoice, 2);
    EXPECT_EQ(frmPic->ToNet(1)->text(), QStringLiteral("Verrano by Brindlow Web Site"));
}
