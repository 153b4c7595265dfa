// Drawing cards into their boxes, sliding them, and their sound effects.

#include "game/frmPic.h"
#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modRules.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "tests/game/GameFixture.h"

#include <QEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Records every position a widget is moved to.
class MoveRecorder : public QObject {
public:
    // Create it after the box has been placed, or the placing itself would be recorded as the
    // first position.
    explicit MoveRecorder(QWidget* w) { w->installEventFilter(this); }
    std::vector<QPoint> positions;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Qt delivers the event after the geometry has changed, so pos() is already the new
        // position. A hidden widget gets no such event until it is shown again.
        if (e->type() == QEvent::Move)
            positions.push_back(static_cast<QWidget*>(o)->pos());
        // False lets the event go on to the widget, so recording does not alter the slide.
        return false;
    }
};

} // namespace

// Collects the file names of the sounds played after the start-up, so a test can check what a
// drawing or an effect played, or that it was silent.
class CardsTest : public RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        // Set after the program has started, so start-up sounds stay out of the list. The path is
        // cut after its last slash.
        SetSoundObserver([this](const QString& path) { heard_ << path.mid(path.lastIndexOf('/') + 1); });
    }
    void TearDown() override
    {
        // The observer holds this fixture's address, so it is removed before the fixture goes
        // away.
        SetSoundObserver(nullptr);
        GameTest::TearDown();
    }
    QStringList heard_;
};

TEST_F(CardsTest, FacesAreCutFromTheirCellOfTheSheet)
{
    // Card 13 sits at (853, 0), 52 at (853, 288), 23 at (640, 96), 41 at (72, 288).
    for (int card : {13, 52, 23, 41, 1}) {
        // The corners noted above fit x = 71 * column + 1 and y = 96 * row, with column (card - 1)
        // % 13 and row (card - 1) / 13. Card 23 gives column 9 and row 1, hence (640, 96). The
        // same box is reused, so each face must fully replace the one before.
        DrawCard(frmVorano->picCenter, 3, card, kDrawOnly);
        EXPECT_EQ(frmVorano->picCenter(3)->Snapshot().convertToFormat(QImage::Format_ARGB32), FaceAsDrawn(card))
            << card;
    }
    EXPECT_TRUE(frmVorano->picCenter(3)->isVisibleTo(frmVorano.get())) << "drawing shows the box";
    // Guards the comparison itself: if FaceAsDrawn gave one picture for all cards, the loop above
    // would prove little.
    EXPECT_NE(FaceAsDrawn(23), FaceAsDrawn(41));
    EXPECT_TRUE(heard_.isEmpty()) << "mode 0 plays nothing";
}

TEST_F(CardsTest, ACardLaidWhereABuildStoodShowsNothingOfTheBuild)
{
    // A single build (grey) and a multiple build (pink) at position 5 are
    // captured; the next card trailed lands there and shows as in a fresh box.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        ClearTable();
        Position p;
        // Fills positions 1 to 4 with the spades 2 to 5, so that position 5 is the free spot once
        // its build is gone.
        for (int t = 1; t <= 4; ++t)
            p.table.push_back({t, {Spade(1 + t)}});
        // Clubs 3 and 5 make a build of 8, marked as selected, which the 8 of clubs in play can
        // take.
        p.table.push_back({5, {Club(3), Club(5)}, kind, 8, 0, true});
        p.inPlay = Club(8);
        p.human = {Heart(1), Heart(2)};
        p.turn = 1;
        LayPosition(p);
        // LayPosition changes shared state alone; without the redraw the box would never have
        // shown the build whose traces the test looks for.
        RedrawTable();
        CaptureSelected(1);
        ASSERT_EQ(gCenter[5][0], 0);

        // Position 0 stands for the card being moved: its number goes in [0][1], its value in
        // [0][0] and a count of 1 in gPileCount. Card 30 is the 4 of hearts (26 + 4).
        // PlaceOnFreeSpot then puts it on the table.
        gMovingCard = 30;
        gCenter[0][1] = 30;
        gCenter[0][0] = CardValue(30);
        gPileCount[0] = 1;
        PlaceOnFreeSpot();
        ASSERT_EQ(gCenter[5][1], 30);
        EXPECT_EQ(frmVorano->picCenter(5)->Snapshot().convertToFormat(QImage::Format_ARGB32), FaceAsDrawn(30));
    }
}

TEST_F(CardsTest, TheBuiltInBackGetsABorderAndTheDeckColour)
{
    gBackStyle = 0;
    // Colours hold red in the lowest byte, then green, then blue.
    gDeckColor = 0x00008000;   // green
    DrawCard(frmVorano->picPlay, 6, 0, kDrawOnly);
    PictureBox* box = frmVorano->picPlay(6);
    EXPECT_EQ(box->BorderStyle(), 1);
    EXPECT_EQ(box->BackColor(), 0x00008000);
    EXPECT_EQ(box->Picture().toImage(), frmPic->FilePic(0)->Picture().toImage());

    // The first drawing left a border of 1; it is cleared so that a border set by the second
    // drawing would show.
    box->SetBorderStyle(0);
    gBackStyle = 3;
    DrawCard(frmVorano->picPlay, 6, 0, kDrawOnly);
    EXPECT_EQ(box->BorderStyle(), 0) << "a library back brings no border of its own";
}

TEST_F(CardsTest, EmptySlotShowsThePlaceHolderSilently)
{
    // Card 0 alone draws a back, as in the test above; this mode makes it the place-holder
    // instead.
    DrawCard(frmVorano->picCapture, 1, 0, kDrawEmptySlot);
    ASSERT_NE(gEmptySlotPicture, nullptr);
    EXPECT_EQ(frmVorano->picCapture(1)->Picture().toImage(), gEmptySlotPicture->Picture().toImage());
    EXPECT_TRUE(heard_.isEmpty());
}

TEST_F(CardsTest, SoundEffectsByStyle)
{
    // Effects 1 to 4 have a file for each of the two styles, while 6 has the same file for both.
    // Effects 8, 10 and 11 are tried with one style.
    const struct {
        int effect;
        int style;
        const char* file;
    } cases[] = {
        {1, 0, "~118.tmp"}, {1, 1, "~113.tmp"}, {2, 0, "~117.tmp"}, {2, 1, "~112.tmp"},
        {3, 0, "~119.tmp"}, {3, 1, "~111.tmp"}, {4, 0, "~120.tmp"}, {4, 1, "~115.tmp"},
        {6, 0, "~121.tmp"}, {6, 1, "~121.tmp"}, {8, 1, "~109.tmp"}, {10, 0, "~124.tmp"},
        {11, 1, "~122.tmp"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison also fails when a second sound is played.
        heard_.clear();
        gCardSoundStyle = c.style;
        PlaySoundEffect(static_cast<SoundEffect>(c.effect));
        EXPECT_EQ(heard_, QStringList{QString::fromLatin1(c.file)}) << c.effect << " style " << c.style;
    }
    heard_.clear();
    PlaySoundEffect(static_cast<SoundEffect>(5));
    PlaySoundEffect(static_cast<SoundEffect>(7));
    EXPECT_TRUE(heard_.isEmpty()) << "effects the game does not have play nothing";
}

TEST_F(CardsTest, DrawingWithASoundModePlaysItUnlessEffectsAreOff)
{
    gCardSoundStyle = 0;
    DrawCard(frmVorano->picCenter, 2, 7, kEffectCardDealt);
    EXPECT_EQ(heard_, QStringList{"~119.tmp"});
    heard_.clear();
    // The same value the "Sound Effects Off" menu entry sets.
    gSoundOff = 2;
    DrawCard(frmVorano->picCenter, 2, 7, kEffectCardDealt);
    EXPECT_TRUE(heard_.isEmpty());
    EXPECT_EQ(frmVorano->picCenter(2)->Snapshot().convertToFormat(QImage::Format_ARGB32), FaceAsDrawn(7))
        << "the card is drawn all the same";
}

TEST_F(CardsTest, ABoxThatDoesNotExistIsReportedAndNothingElseHappens)
{
    DialogScript::AnswerButton(vbOK);
    // The box is looked up by its index 13, which the array lacks. The sound mode is given on
    // purpose: the failed drawing must end before the sound is played.
    DrawCard(frmVorano->picCenter, 13, 5, kEffectCardLaid);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt,
              "Houston, we have a problem:\r\nError  340\r\n: Control array element '13' doesn't exist\r\n"
              "Object is: picCenter\r\nToPicNum:  13  FromPicNum:  5  adjusted (From):  5");
    EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
    EXPECT_TRUE(gErrorText.isEmpty());
    EXPECT_TRUE(heard_.isEmpty());
}

class SlideTest : public CardsTest {
protected:
    // Puts a box at a known place and shows it. Showing matters for the moving box, because Qt
    // holds back move events of hidden widgets and a recorder would see nothing.
    PictureBox* Place(BoxArray& boxes, int index, int left, int top)
    {
        PictureBox* box = boxes(index);
        box->Move(left, top);
        box->show();
        return box;
    }
};

TEST_F(SlideTest, ASlideToTheRightInStepsOfThreePixels)
{
    // 200 pixels in 70 steps is about 2.86, and the step taken is 3. The slide ends half a card
    // past the target's left edge, at 335.5, so it needs 79 steps: 100 + 79 * 3 = 337, while the
    // step before stands at 334.
    gMoveSteps = 70;
    PictureBox* from = Place(frmVorano->picPlay, 1, 100, 500);
    Place(frmVorano->picCenter, 4, 300, 500);
    MoveRecorder rec(from);
    MoveCard(frmVorano->picPlay, 1, 12, frmVorano->picCenter, 4);

    // Each step is one move; the box is hidden before it goes back, so the
    // move home is not among the recorded steps.
    const std::vector<QPoint>& slide = rec.positions;
    // Stops the test here on a short slide, since front() and size() - 2 below need recorded
    // positions.
    ASSERT_GE(slide.size(), 3u);
    for (size_t i = 1; i < slide.size(); ++i)
        EXPECT_EQ(slide[i].x() - slide[i - 1].x(), 3) << i;
    EXPECT_EQ(slide.front().x(), 103);
    EXPECT_GE(slide.back().x(), 300 + 35.5);
    EXPECT_LT(slide[slide.size() - 2].x(), 300 + 35.5);
    EXPECT_EQ(from->pos(), QPoint(100, 500)) << "the box goes back where it came from";
    EXPECT_FALSE(from->isVisibleTo(frmVorano.get())) << "the moved hand box is hidden";
}

TEST_F(SlideTest, AVerticalSlideWobblesOnePixelSideways)
{
    // Both boxes share x = 200, so any sideways movement is the wobble. The down and the sideways
    // moves are made separately, which gives two recorded positions a step.
    gMoveSteps = 20;
    PictureBox* from = Place(frmVorano->picCenter, 2, 200, 100);
    Place(frmVorano->picCenter, 8, 200, 400);
    MoveRecorder rec(from);
    MoveCard(frmVorano->picCenter, 2, 0, frmVorano->picCenter, 8);
    // 300 / 20 = 15 down a step, then one pixel sideways, alternately right and left.
    ASSERT_GE(rec.positions.size(), 4u);
    EXPECT_EQ(rec.positions[0], QPoint(200, 115));
    EXPECT_EQ(rec.positions[1], QPoint(201, 115));
    EXPECT_EQ(rec.positions[2], QPoint(201, 130));
    EXPECT_EQ(rec.positions[3], QPoint(200, 130));
    // A downward slide may end half a card height (48 of 96) above the target's top. From 100 in
    // steps of 15, the first position at or past 352 is 355.
    EXPECT_GE(rec.positions.back().y(), 400 - 48);
    EXPECT_EQ(from->pos(), QPoint(200, 100));
}

TEST_F(SlideTest, AMoveOntoItsOwnOriginGoesHalfACardRightAndBack)
{
    gMoveSteps = 70;
    // The same box is origin and target, so there is no distance to divide by gMoveSteps, yet the
    // step is still 3 and the slide ends by the same half-card rule.
    PictureBox* from = Place(frmVorano->picCenter, 3, 250, 200);
    MoveRecorder rec(from);
    MoveCard(frmVorano->picCenter, 3, 0, frmVorano->picCenter, 3);
    ASSERT_GE(rec.positions.size(), 2u);
    EXPECT_EQ(rec.positions.back().x(), 250 + 36);   // 12 steps of 3: the first left past 285.5
    EXPECT_EQ(from->pos(), QPoint(250, 200));
}

TEST_F(SlideTest, TheTargetsBorderIsClearedOnlyOnAPlainTablePosition)
{
    // A loose card's position loses the border, a build keeps it, and position 0 keeps it even
    // with kind 0.
    const struct {
        int toIndex;
        int buildKind;
        int borderAfter;
    } cases[] = {{5, 0, 0}, {5, 1, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        // Placed anew for each case, because a moved hand box ends up hidden.
        Place(frmVorano->picPlay, 2, 100, 500);
        PictureBox* to = Place(frmVorano->picCenter, c.toIndex, 300, 200);
        to->SetBorderStyle(1);
        gBuildKind[c.toIndex] = c.buildKind;
        MoveCard(frmVorano->picPlay, 2, 9, frmVorano->picCenter, c.toIndex);
        EXPECT_EQ(to->BorderStyle(), c.borderAfter) << c.toIndex << " kind " << c.buildKind;
        // The build kind is shared state, so it is put back before the next case.
        gBuildKind[c.toIndex] = 0;
    }
}

TEST_F(SlideTest, NothingMovesWhileClosing)
{
    PictureBox* from = Place(frmVorano->picPlay, 3, 100, 500);
    Place(frmVorano->picCenter, 4, 300, 200);
    MoveRecorder rec(from);
    gClosing = -1;
    MoveCard(frmVorano->picPlay, 3, 9, frmVorano->picCenter, 4);
    // Put back before the checks, so the tear-down does not find the game still marked as closing.
    gClosing = 0;
    EXPECT_TRUE(rec.positions.empty());
    // A completed move hides the hand box, so its being visible shows that the whole move was
    // skipped, not just the slide.
    EXPECT_TRUE(from->isVisibleTo(frmVorano.get()));
}

TEST_F(SlideTest, AHandCardLeavesItsFaceOnTheSpareBox)
{
    Place(frmVorano->picPlay, 4, 100, 500);
    Place(frmVorano->picCenter, 4, 300, 200);
    MoveCard(frmVorano->picPlay, 4, 23, frmVorano->picCenter, 4);
    // The spare box takes both the face of the card passed in (23) and the hand box's original
    // place, although the hand box itself is hidden afterwards.
    EXPECT_EQ(frmVorano->picSmoke(0)->Snapshot().convertToFormat(QImage::Format_ARGB32), FaceAsDrawn(23));
    EXPECT_EQ(frmVorano->picSmoke(0)->pos(), QPoint(100, 500));
}

TEST_F(SlideTest, ACardBoxSentBackStaysInFrontOfLabelsAndTheTable)
{
    FrmVorano& w = *frmVorano;
    PictureBox* pile = w.picCapture(2);
    Place(w.picCenter, 5, 300, 200);
    MoveCard(w.picCenter, 5, 0, w.picCapture, 2);
    // Drawing also shows the box, which childAt needs because it passes over hidden widgets.
    DrawCard(w.picCapture, 2, 0, kDrawOnly);
    const QPoint middle = pile->geometry().center();
    // childAt returns the topmost child at a point, so getting the pile proves that nothing is
    // stacked over its middle.
    EXPECT_EQ(w.childAt(middle), pile) << "the captured pile is not hidden behind its black frame";
    // With the table sent to the back, a point just inside its corner must still find it: no other
    // control may cover it there.
    w.picTable->ZOrder(1);
    const QPoint onTable = w.picTable->geometry().topLeft() + QPoint(2, 2);
    EXPECT_EQ(w.childAt(onTable), w.picTable);
}
