// The preferences dialog, on the real main window.

#include "game/frmPic.h"
#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "cardset/trelkin.h"
#include "platform/Component.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "shell/frmOptions.h"
#include "shell/modBackground.h"
#include "tests/shell/ShellFixture.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the preferences dialog through its own controls and checks what reaches the globals, the
// live card pictures and the table. Most tests start the program with a prepared player record,
// open the dialog, select a tab, change something and then apply or leave. Edits belong to the tab
// being shown and are dropped when another tab is selected, so the order of Select and Apply
// matters throughout. Answers for colour dialogs and messages are queued before the step that
// raises them. The small helpers here bring pictures to one pixel format, since QImage equality
// also depends on the format.
QImage Image(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }
QImage FaceSheet() { return Image(frmStdSm->imgALL->Picture()); }
QImage LiveBack() { return Image(frmPic->FilePic(0)->Picture()); }
QImage BuiltInBack() { return Image(frmPic->FilePic(4)->Picture()); }

// A card box without its one-pixel border.
QImage Inside(const QImage& card) { return card.convertToFormat(QImage::Format_ARGB32).copy(1, 1, 69, 94); }

int32_t Background(const QWidget* w) { return BgrFromColor(w->palette().color(QPalette::Window)); }
int32_t TextColour(const QWidget* w) { return BgrFromColor(w->palette().color(QPalette::WindowText)); }

// Queues OK together with the colour as decimal text, so 0x0000FFFF goes in as "65535". Call it
// before the click that opens the colour dialog.
void AnswerColour(int32_t bgr) { DialogScript::Answer({vbOK, QString::number(bgr)}); }

} // namespace

class OptionsTest : public ShellTest {
protected:
    // The reference is good only while the dialog stays loaded. After OK or Unload, call Open
    // again and use the new reference.
    FrmOptions& Open()
    {
        FrmOptions* dialog = frmOptions.get();
        dialog->Show();
        return *dialog;
    }

    // Unloads the dialog before the fixture takes down the rest, which also covers a test that an
    // ASSERT ended early with the dialog still open.
    void TearDown() override
    {
        frmOptions.Unload();
        ShellTest::TearDown();
    }
};

TEST(OptionsDecisions, TheDeckColourByFaceAndBackStyle)
{
    // A value unlike both fixed colours, so a case that falls through to the preview colour can't
    // be mistaken for one that doesn't. The fixed colours apply just to back 1 with faces 1 to 3;
    // face 4, or another back, takes the preview.
    const int32_t preview = 0x00123456;
    const struct {
        int face, back;
        int32_t colour;
    } cases[] = {
        {1, 1, 0xC0E0FF}, {3, 1, 0xC0E0FF}, {2, 1, 0xC0C0C0},
        {4, 1, preview},  {1, 0, preview},  {2, 5, preview}, {3, 9, preview},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeckColorFor(c.face, c.back, preview), c.colour) << c.face << ", " << c.back;
}

TEST(OptionsDecisions, TheSizeButtonsStayWithinTheSizesAFontHas)
{
    // The limits 6 and 36 stop a step that would lead out of the range, but a size already outside
    // isn't pulled in: 50 steps down to 49 and stays at 50 going up, and 3 steps up to 4 rather
    // than jumping to 6.
    const struct {
        int size, step, next;
    } cases[] = {{14, 1, 15}, {14, -1, 13}, {36, 1, 36}, {6, -1, 6}, {7, -1, 6}, {50, -1, 49}, {50, 1, 50}, {3, 1, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(NextFontSize(c.size, c.step), c.next) << c.size << " " << c.step;
}

TEST_F(OptionsTest, TheDialogAsItOpens)
{
    StartWithPlayer([](PlayerRecord& ann) { ann.FaceStyle = 3; });
    // Starts from the cancelled value, so the 0 expected below can only come from opening the
    // dialog.
    gDialogCancelled = -1;
    FrmOptions& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(gDialogCancelled, 0);
    EXPECT_EQ(d.tbsOptions->SelectedIndex(), kTabFaces);
    EXPECT_FALSE(d.cmdApply->isEnabled());
    ASSERT_EQ(d.cboDeck->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.cboDeck->itemText(i), QStringLiteral("Deck  %1").arg(i + 1));
    // Three numberings meet here: face style 3 is list index 2 and library face 1. Style 1 is the
    // built-in face, so library faces begin at style 2.
    EXPECT_EQ(d.cboDeck->currentIndex(), 2);
    for (int card : {1, 2, 4, 7, 10, 13})
        EXPECT_EQ(Inside(d.FilePic(card)->Snapshot()), Inside(FaceAsDrawn(card))) << card;
    EXPECT_EQ(FaceSheet(), LibraryFace(1));
    EXPECT_EQ(Image(d.FilePic(5)->Picture()), Image(frmPic->ImgEmpty3->Picture()));
    EXPECT_EQ(Image(d.FilePic(6)->Picture()), Image(frmPic->ImgEmpty2->Picture()));
}

TEST_F(OptionsTest, ApplyCommitsOnlyTheTabShown)
{
    StartWithPlayer();
    // Gives the second hand a card, which the table draws face down in picPlay(5); the redraw of
    // the backs is checked there at the end.
    gHands[2][1] = 5;
    FrmOptions& d = Open();
    d.tbsOptions->Select(kTabSounds);
    d.OptSound(1)->click();
    d.ckIntro->click();
    d.OptMenu(1)->click();
    EXPECT_TRUE(d.cmdApply->isEnabled());

    d.tbsOptions->Select(kTabBacks);
    EXPECT_FALSE(d.cmdApply->isEnabled()) << "showing a tab starts it afresh";
    // Moving the scroll bar is enough to pick a back. Style 3 is library back 2, because style 0
    // is the built-in back and library backs begin at style 1.
    d.HScrollBacks->setValue(3);
    EXPECT_TRUE(d.cmdApply->isEnabled());
    // OK commits the backs tab and closes. The sound, intro and menu choices clicked earlier were
    // dropped on leaving their tab, so their globals are still 0 below.
    d.cmdOK->click();
    FlushDeletes();

    EXPECT_FALSE(frmOptions.IsLoaded());
    EXPECT_EQ(gBackStyle, 3);
    EXPECT_EQ(LiveBack(), LibraryBack(2));
    EXPECT_EQ(gCardSoundStyle, 0);
    EXPECT_EQ(gSoundOff, 0);
    EXPECT_EQ(gNoIntroMusic, 0);
    EXPECT_EQ(gMenuStyle, 0);
    EXPECT_EQ(gDialogCancelled, 0);
    // The table's backs are redrawn with the new back.
    EXPECT_EQ(Image(frmVorano->picPlay(5)->Picture()), LibraryBack(2));

    // The sounds tab shows what is in force, not what was picked and left.
    FrmOptions& again = Open();
    again.tbsOptions->Select(kTabSounds);
    EXPECT_TRUE(again.OptSound(0)->isChecked());
    EXPECT_FALSE(again.ckIntro->isChecked());
    EXPECT_TRUE(again.OptMenu(0)->isChecked());
}

TEST_F(OptionsTest, TheDeckColourFollowsTheFaceAndTheBack)
{
    StartWithPlayer();
    const struct {
        int face, back;
        int32_t colour;
    } cases[] = {
        {1, 1, 0xC0E0FF},
        {3, 1, 0xC0E0FF},
        {2, 1, 0xC0C0C0},
        {4, 1, 0x00404040},   // the library's colour of its back 0
        {1, 3, 0x00000080},   // of its back 2
    };
    for (const auto& c : cases) {
        // Set directly, before Open, because the deck colour depends on the face in force and no
        // face is picked in the dialog here.
        gDeckFaceStyle = c.face;
        FrmOptions& d = Open();
        d.tbsOptions->Select(kTabBacks);
        d.HScrollBacks->setValue(c.back);
        // Several cases in a row use back 1, and a Qt scroll bar sends no change signal when set
        // to the value it already has. The click picks the back in those cases too.
        d.picCardBack_Click();   // a click on the preview picks the back the scroll bar shows
        d.cmdApply->click();
        EXPECT_EQ(gBackStyle, c.back);
        EXPECT_EQ(gDeckColor, c.colour) << c.face << ", " << c.back;
        // Apply leaves the dialog open, so it is unloaded here to let the next case open it afresh
        // with its own face style.
        frmOptions.Unload();
        FlushDeletes();
    }
}

TEST_F(OptionsTest, ResetGivesTheBuiltInBackOnTheDefaultDeckColour)
{
    StartWithPlayer([](PlayerRecord& ann) { ann.BackStyle = 6; });
    EXPECT_EQ(LiveBack(), LibraryBack(5));
    gHands[2][1] = 5;
    FrmOptions& d = Open();
    d.tbsOptions->Select(kTabBacks);
    EXPECT_EQ(d.HScrollBacks->value(), 6);
    EXPECT_EQ(d.picCardBack(0)->BackColor(), 0x00C0C0C0) << "the library's colour of back 5";

    d.FilePic_Click(0);
    EXPECT_TRUE(d.cmdApply->isEnabled());
    EXPECT_EQ(d.ShownBackStyle(), 0);
    EXPECT_EQ(Image(d.FilePic(15)->Picture()), BuiltInBack());
    d.cmdApply->click();

    EXPECT_EQ(gBackStyle, 0);
    // By the decision table, back 0 takes the preview's colour. The reset therefore has to change
    // that colour along with the picture, or the 0xC0C0C0 of back 5 would be applied to the
    // built-in back.
    EXPECT_EQ(gDeckColor, 0xC0E0FF);
    EXPECT_EQ(LiveBack(), BuiltInBack());
    EXPECT_EQ(frmVorano->picPlay(5)->BackColor(), 0xC0E0FF) << "the opponent's card shows the deck colour";
}

TEST_F(OptionsTest, ThePreviewedFacesGoAwayOnEveryWayOut)
{
    StartWithPlayer();
    // Taken before any preview. Previewing overwrites the live face sheet that the table draws
    // from, so each way out has to bring this picture back.
    const QImage builtIn = FaceSheet();
    enum Way { Cancel, CloseBox, Escape, ApplyAnotherTab, OkOnAnotherTab };
    for (Way way : {Cancel, CloseBox, Escape, ApplyAnotherTab, OkOnAnotherTab}) {
        // Cancel and Escape leave -1 behind, so the flag is cleared before each round.
        gDialogCancelled = 0;
        FrmOptions& d = Open();
        d.cboDeck_Click(2);
        EXPECT_TRUE(d.cmdApply->isEnabled());
        EXPECT_EQ(FaceSheet(), LibraryFace(1)) << "the preview loads the live sheet";
        EXPECT_EQ(Inside(d.FilePic(13)->Snapshot()), Inside(FaceAsDrawn(13)));

        switch (way) {
        case Cancel: d.cmdCancel->click(); break;
        case CloseBox: d.close(); break;
        // The key goes to a child control, as it would with the focus there, and still has to
        // close the dialog.
        case Escape: QTest::keyClick(d.cboDeck, Qt::Key_Escape); break;
        case ApplyAnotherTab:
            d.tbsOptions->Select(kTabBacks);
            d.HScrollBacks->setValue(2);
            d.cmdApply->click();
            EXPECT_EQ(FaceSheet(), builtIn) << "Apply on another tab brings the applied faces back";
            // Apply keeps the dialog open, unlike the other four ways, so this one has to unload
            // it.
            d.Unload();
            break;
        case OkOnAnotherTab:
            d.tbsOptions->Select(kTabSounds);
            d.cmdOK->click();
            break;
        }
        FlushDeletes();
        EXPECT_FALSE(frmOptions.IsLoaded()) << way;
        EXPECT_EQ(gDeckFaceStyle, 1) << way;
        EXPECT_EQ(FaceSheet(), builtIn) << way;
        // The close box restores the faces as Cancel does but isn't reported as a cancel: the flag
        // stays 0.
        EXPECT_EQ(gDialogCancelled, way == Cancel || way == Escape ? -1 : 0) << way;
    }
}

TEST_F(OptionsTest, AppliedFacesRedrawTheTableEvenAfterAPreviewWasClicked)
{
    StartWithPlayer();
    gHands[1][1] = 10;
    RedrawTable();
    FrmOptions& d = Open();
    d.cboDeck_Click(3);
    emit d.FilePic(10)->Click();
    EXPECT_FALSE(d.cmdApply->isEnabled()) << "a click on a preview turns Apply off";
    // OK commits the picked face although Apply is off. Index 3 becomes style 4, which is library
    // face 2.
    d.cmdOK->click();
    EXPECT_EQ(gDeckFaceStyle, 4);
    EXPECT_EQ(FaceSheet(), LibraryFace(2));
    EXPECT_EQ(frmVorano->picPlay(1)->Snapshot().convertToFormat(QImage::Format_ARGB32), FaceAsDrawn(10))
        << "the hand shows the new faces";
}

TEST_F(OptionsTest, TheSoundsAndStyleTab)
{
    StartWithPlayer([](PlayerRecord& ann) { ann.CardSound = 1; });
    FrmOptions& d = Open();
    d.tbsOptions->Select(kTabSounds);
    EXPECT_TRUE(d.OptSound(1)->isChecked());
    EXPECT_TRUE(d.optPlaceHolder(0)->isChecked());

    d.OptSound(2)->click();
    d.OptMenu(1)->click();
    d.optPlaceHolder(1)->click();
    d.ckIntro->click();
    d.cmdApply->click();
    EXPECT_EQ(gSoundOff, 2);
    // Option 2 writes gSoundOff and leaves gCardSoundStyle at the 1 from the record; options 0 and
    // 1 choose a sound set.
    EXPECT_EQ(gCardSoundStyle, 1) << "no card sounds keeps the metallic set for later";
    EXPECT_EQ(gMenuStyle, 1);
    // A ticked ckIntro means no intro music, stored as -1 for true.
    EXPECT_EQ(gNoIntroMusic, -1);
    // The stored style runs opposite to the button index: button 1 stores 0.
    EXPECT_EQ(gPlaceHolderStyle, 0);
    EXPECT_EQ(gEmptySlotPicture, frmPic->ImgEmpty2);
    EXPECT_EQ(Image(frmVorano->picCapture(1)->Picture()), Image(frmPic->ImgEmpty2->Picture()))
        << "the empty captured pile shows the steel place holder";

    // Sound again: the choice is applied as it stands.
    d.OptSound(0)->click();
    EXPECT_TRUE(d.cmdApply->isEnabled());
    d.cmdApply->click();
    EXPECT_EQ(gSoundOff, 0);
    EXPECT_EQ(gCardSoundStyle, 0);
}

TEST_F(OptionsTest, AColourDialogCancelledChangesNothing)
{
    StartWithPlayer();
    FrmOptions& d = Open();
    d.tbsOptions->Select(kTabBacks);
    const int32_t mat = gMatColor;
    // Queued before the click, since the colour dialog is answered while the click is being
    // handled.
    DialogScript::AnswerButton(vbCancel);
    d.Command2(1)->click();
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].kind, QStringLiteral("ShowColor"));
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_EQ(d.ShownMatColor(), mat);
    EXPECT_EQ(Background(d.Frame1), mat);

    // A colour chosen goes to the mat when applied: the table shows it while
    // it has no picture, the window keeps its picture.
    AnswerColour(0x00336699);
    d.Command2(1)->click();
    EXPECT_TRUE(d.cmdApply->isEnabled());
    EXPECT_EQ(Background(d.Frame1), 0x00336699);
    d.cmdApply->click();
    EXPECT_EQ(gMatColor, 0x00336699);
    EXPECT_EQ(frmVorano->picTable->BackColor(), 0x00336699);
    EXPECT_NE(frmVorano->BackColor(), 0x00336699);

    // A click on the reset box offers the default mat again.
    d.FilePic_Click(0);
    EXPECT_EQ(d.ShownMatColor(), 0xB3994D);
    EXPECT_EQ(Background(d.Frame1), 0xB3994D);
}

TEST_F(OptionsTest, TheFontTab)
{
    StartWithPlayer();
    // A window without a picture shows the mat colour, as the table does.
    CycleBackground(kWindowTarget, gWindowBackground, vbKeyUp);
    // The position one past the last picture stands for no picture. The window's colour check at
    // the end depends on it.
    ASSERT_EQ(gWindowBackground, gBackgroundCount + 1);
    FrmOptions& d = Open();
    d.tbsOptions->Select(kTabFont);
    EXPECT_EQ(d.LblFont(0)->font().pointSize(), 14);
    // Ten steps down from 14 would give 4, so the size must stop at 6; forty steps up from there
    // would give 46 and must stop at 36.
    for (int i = 0; i < 10; ++i)
        d.CmdSz(1)->click();
    EXPECT_EQ(d.LblFont(0)->font().pointSize(), 6);
    EXPECT_EQ(d.LblFont(1)->font().pointSize(), 6);
    for (int i = 0; i < 40; ++i)
        d.CmdSz(0)->click();
    EXPECT_EQ(d.LblFont(0)->font().pointSize(), 36);
    d.CmdRestore->click();
    // Restore goes to the default of 13, not to the 14 the dialog opened with. The single step up
    // further down makes it 14 again, which is the size applied.
    EXPECT_EQ(d.LblFont(0)->font().pointSize(), 13);
    EXPECT_EQ(TextColour(d.LblFont(1)), 0x000000);

    AnswerColour(0x0000FFFF);
    d.Command2(2)->click();
    EXPECT_EQ(TextColour(d.LblFont(0)), 0x0000FFFF);
    d.CmdSz(0)->click();
    AnswerColour(0x00204060);
    d.Command2(3)->click();
    EXPECT_EQ(Background(d.Frame3), 0x00204060);
    d.cmdApply->click();

    EXPECT_EQ(gFontSize, 14);
    EXPECT_EQ(gFontColor, 0x0000FFFF);
    EXPECT_EQ(gMatColor, 0x00204060);
    EXPECT_EQ(frmVorano->lblMessage->font().pointSize(), 14);
    EXPECT_EQ(TextColour(frmVorano->lblMessage), 0x0000FFFF);
    EXPECT_EQ(frmVorano->BackColor(), 0x00204060) << "the window without a picture takes the new mat";
    EXPECT_EQ(d.ImgBackFnt->Picture().toImage().pixelColor(5, 5), ColorFromBgr(0x00204060));
}

TEST_F(OptionsTest, CtrlTabStepsThroughTheTabs)
{
    StartWithPlayer();
    FrmOptions& d = Open();
    // Tabs count from 1 and wrap from 4 to 1, while the FrmOp frames count from 0, hence the minus
    // one.
    for (int expected : {2, 3, 4, 1}) {
        QTest::keyClick(d.cmdOK, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(d.tbsOptions->SelectedIndex(), expected);
        EXPECT_TRUE(d.FrmOp(expected - 1)->isVisible());
    }
    QTest::keyClick(d.cboDeck, Qt::Key_Down);
    EXPECT_EQ(d.tbsOptions->SelectedIndex(), 1) << "other keys leave the tabs alone";
}

TEST_F(OptionsTest, WithoutTheLibraryOnlyTheBuiltInStylesAreOffered)
{
    // Has to come before the program starts, and the test would prove nothing if the file were
    // still there. The record then asks for a face and a back that can't be had.
    ASSERT_TRUE(QFile::remove(ComponentRegistryPath()));
    DialogScript::AnswerButton(vbOK);   // start-up says why the library's cards are missing
    StartWithPlayer([](PlayerRecord& ann) { ann.FaceStyle = 3; ann.BackStyle = 2; });
    DialogScript::AnswerButton(vbOK);   // and so does the dialog
    FrmOptions& d = Open();
    ASSERT_EQ(DialogScript::Log().size(), 2u);
    EXPECT_TRUE(DialogScript::Log()[1].prompt.contains("not registered"));
    EXPECT_EQ(d.cboDeck->count(), 1);
    EXPECT_EQ(Inside(d.FilePic(1)->Snapshot()), Inside(FaceAsDrawn(1)));

    d.tbsOptions->Select(kTabBacks);
    EXPECT_FALSE(d.HScrollBacks->isEnabled());
    // With the scroll bar disabled, the reset box is what picks the built-in back.
    d.FilePic_Click(0);
    d.cmdApply->click();
    EXPECT_EQ(gBackStyle, 0);
    EXPECT_EQ(LiveBack(), BuiltInBack());
    d.tbsOptions->Select(kTabFaces);
    // Index 0 is the built-in face, style 1, and OK stores it in place of the record's 3.
    d.cboDeck_Click(0);
    d.cmdOK->click();
    EXPECT_EQ(gDeckFaceStyle, 1);
}

TEST_F(OptionsTest, TheChoicesStandAfterARestart)
{
    StartWithPlayer();
    FrmOptions& d = Open();
    d.cboDeck_Click(3);
    // Each tab is applied before the next is selected; otherwise its choices would be lost on the
    // way. The last tab is committed by OK.
    d.cmdApply->click();
    d.tbsOptions->Select(kTabBacks);
    d.HScrollBacks->setValue(9);
    d.cmdApply->click();
    d.tbsOptions->Select(kTabFont);
    d.CmdSz(0)->click();
    AnswerColour(0x0080FF80);
    d.Command2(2)->click();
    AnswerColour(0x00224466);
    d.Command2(3)->click();
    d.cmdApply->click();
    d.tbsOptions->Select(kTabSounds);
    d.OptSound(2)->click();
    d.OptMenu(1)->click();
    d.optPlaceHolder(1)->click();
    d.ckIntro->click();
    d.cmdOK->click();
    ASSERT_TRUE(CloseProgram());

    // Clears the values left in memory, so what is found after the second start has to come from
    // the saved player record.
    ResetGameState();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gDeckFaceStyle, 4);
    EXPECT_EQ(gBackStyle, 9);
    EXPECT_EQ(FaceSheet(), LibraryFace(2));
    EXPECT_EQ(LiveBack(), LibraryBack(8));
    // One step up from the opening size of 14.
    EXPECT_EQ(gFontSize, 15);
    EXPECT_EQ(gFontColor, 0x0080FF80);
    EXPECT_EQ(gMatColor, 0x00224466);
    EXPECT_EQ(gSoundOff, 2);
    EXPECT_EQ(gMenuStyle, 1);
    EXPECT_EQ(gPlaceHolderStyle, 0);
    EXPECT_EQ(gPlayerRecord.NoIntroMusic, -1);
}

// Pictures of each tab for a person to look at.
TEST_F(OptionsTest, PicturesOfEachTab)
{
    StartWithPlayer([](PlayerRecord& ann) {
        ann.FaceStyle = 2;
        ann.BackStyle = 4;
    });
    FrmOptions& d = Open();
    for (int tab = kTabFaces; tab <= kTabSounds; ++tab) {
        d.tbsOptions->Select(tab);
        EXPECT_TRUE(d.FrmOp(tab - 1)->isVisible());
        EXPECT_TRUE(d.grab().save(PictureFolder() + QStringLiteral("/options-tab%1.png").arg(tab)));
    }
    // Checks that the face previews on the first tab still hold after every tab has been shown.
    EXPECT_EQ(Inside(d.FilePic(7)->Snapshot()), Inside(FaceAsDrawn(7)));
}
