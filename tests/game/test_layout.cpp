// The table's layout, its redraw from the game state, and the status bar.

#include "game/frmPic.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modStatus.h"
#include "platform/Screen.h"
#include "platform/StatusBar.h"
#include "tests/game/GameFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A round in full swing: single and multiple builds on the table, both hands,
// both captured piles and a stock with cards left.
void MidGameState()
{
    Position p;
    p.table = {{1, {18}},              // 5 of diamonds
               {2, {50}},              // jack of spades
               {4, {4, 31}, 1, 9},     // a single build of 9: 4 + 5
               {6, {14}},              // ace of diamonds
               {7, {26}},              // king of diamonds
               {9, {8, 47, 29}, 2, 8}, // a multiple build of 8
               {11, {42}}};            // 3 of spades
    // Four places for each hand, where 0 is an empty one. The opponent's third place is empty,
    // which is box 7 on the table, as the boxes 5 to 8 show that hand.
    p.human = {23, 41, 12, 0};
    p.hand = {7, 33, 0, 19};
    p.stock = 20;
    p.turn = 1;
    // The position has to be laid before cards change piles: the loop takes the last three of the
    // human's captured cards and lowers one count as it raises the other, so no card is doubled or
    // lost.
    LayPosition(p);
    // Three of the captured cards are the opponent's.
    for (int i = 1; i <= 3; ++i)
        gCaptured[2][++gCapturedCount[2]] = gCaptured[1][gCapturedCount[1]--];
    gRoundsPlayed = 2;
    gGameScore[1] = 9;
    gGameScore[2] = 7;
    // Entry 6 of the round points is the count of sweeps that the status bar shows.
    gRoundPoints[1][6] = 1;
}

} // namespace

class LayoutTest : public RunningGameTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, as the window is used right after it. The fixed size
        // keeps the results apart from the screen the tests run on.
        RunningGameTest::SetUp();
        frmVorano->resize(1280, 1000);
    }
    FrmVorano& W() { return *frmVorano; }
};

TEST_F(LayoutTest, NormalLayoutWithTheTableAt230)
{
    gTableLeft = 230;
    // 19200 twips are 1280 pixels at 15 twips to the pixel, wide enough for the opponent's hand to
    // stand at its upper place.
    gScreenWidthTw = 19200;
    LayoutTable();
    // The columns stand 81 pixels apart, the first at 230 + 44 = 274. Positions 1 to 6 fill the
    // upper row and 7 to 12 the lower, so (n - 1) % 6 gives the column: n = 8 gives 1, which is
    // 355.
    const int lefts[] = {274, 355, 436, 517, 598, 679};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(W().picCenter(n)->Left(), lefts[(n - 1) % 6]) << n;
        EXPECT_EQ(W().picCenter(n)->Top(), n <= 6 ? 163 : 269) << n;
        EXPECT_EQ(gCenterPos[n][0], lefts[(n - 1) % 6]);
        EXPECT_EQ(gCenterPos[n][1], n <= 6 ? 163 : 269);
    }
    EXPECT_EQ(W().picCenter(0)->pos(), QPoint(477, 54)) << "476.5 rounds up";
    EXPECT_EQ(W().picStock(0)->pos(), QPoint(784, 378));
    const int opponent[] = {624, 700, 776, 852};   // 623.5, 699.5, 775.5, 851.5
    for (int i = 5; i <= 8; ++i) {
        EXPECT_EQ(W().picPlay(i)->Left(), opponent[i - 5]) << i;
        EXPECT_EQ(W().picPlay(i)->Top(), 20);
    }
    EXPECT_EQ(W().picTable->pos(), QPoint(230, 142));
    // The sums come to (808, 163): the table's own corner at (230, 142) plus fixed distances.
    EXPECT_EQ(W().picCapture(2)->pos(), QPoint(230 + 571 + 7, 142 + 16 + 5));
    EXPECT_EQ(W().picPlay(2)->Left() - W().picPlay(1)->Left(), 86);
}

TEST_F(LayoutTest, TheOpponentsHandDropsOnNarrowScreens)
{
    gTableLeft = 230;
    // The limit of 12000 still counts as narrow and gives 40; one twip more gives 20. LayoutTable
    // goes by gScreenWidthTw, so no real screen has to change.
    for (const auto& [twips, top] : {std::pair{12000, 40}, std::pair{12001, 20}}) {
        gScreenWidthTw = twips;
        LayoutTable();
        EXPECT_EQ(W().picPlay(5)->Top(), top) << twips;
        EXPECT_EQ(W().picPlay(8)->Top(), top) << twips;
    }
}

TEST_F(LayoutTest, ThePlayerCaptionNeverLeavesTheWindow)
{
    // Without a limit the caption would stand at 60 - 95 + 7 - 71 = -99, outside the window, so it
    // is held at 5.
    gTableLeft = 60;   // the captured frame stands at 60 - 95 = -35
    LayoutTable();
    EXPECT_EQ(W().imgPlayer->x(), 5);
    EXPECT_EQ(W().picPlay(1)->Left(), 5);
    gTableLeft = 230;
    LayoutTable();
    // Here the sum is 71 and stands as it is, so the limit acts only where it is needed.
    EXPECT_EQ(W().imgPlayer->x(), 230 - 95 + 7 - 71);
}

TEST_F(LayoutTest, CompactLayoutAndBack)
{
    gTableLeft = 230;
    gScreenWidthTw = 19200;
    LayoutTable();
    // The card positions move up by 45 pixels, as from 163 to 118 and from 269 to 224, while the
    // table moves by 32 and loses 29 in height.
    LayoutCompact();
    EXPECT_EQ(gCompactLayout, -1);
    EXPECT_EQ(W().picCenter(1)->Top(), 118);
    EXPECT_EQ(W().picCenter(12)->Top(), 224);
    EXPECT_EQ(W().picCenter(0)->Top(), 9);
    EXPECT_EQ(W().picPlay(2)->Top(), 358);
    EXPECT_EQ(W().picPlay(6)->Top(), 2);
    EXPECT_EQ(W().picTable->geometry(), QRect(230, 110, 564, 217));
    EXPECT_FALSE(W().imglblTable->isVisibleTo(&W()));

    LayoutTable();
    // LayoutTable is followed by SizeTableAndLabels on the way back; the checks below cover what
    // the two leave together, the table's height and its label among them.
    SizeTableAndLabels();
    EXPECT_EQ(gCompactLayout, 0);
    EXPECT_EQ(W().picCenter(1)->Top(), 163);
    EXPECT_EQ(W().picCenter(0)->Top(), 54);
    EXPECT_EQ(W().picPlay(6)->Top(), 20);
    EXPECT_EQ(W().picTable->geometry(), QRect(230, 142, 564, 246));
    EXPECT_TRUE(W().imglblTable->isVisibleTo(&W()));
}

TEST_F(LayoutTest, RedrawShowsPilesHandsAndStock)
{
    MidGameState();
    gShowOpponentCards = 0;
    RedrawTable();
    // The colour and the picture set both depend on the kind of build, and the build's value picks
    // the number: Image2(9) for the single build of 9, Image1(8) for the multiple one of 8.
    EXPECT_EQ(W().picCenter(4)->BackColor(), 0xDFDFDF) << "a single build is grey";
    EXPECT_EQ(W().picCenter(4)->Picture().toImage(), frmPic->Image2(9)->Picture().toImage());
    // The colour has blue in its highest byte and red in its lowest, so 0xAAAAFF is red 255 with
    // green and blue at 170.
    EXPECT_EQ(W().picCenter(9)->BackColor(), 0xAAAAFF) << "a multiple build is pink";
    EXPECT_EQ(W().picCenter(9)->Picture().toImage(), frmPic->Image1(8)->Picture().toImage());
    EXPECT_EQ(W().picCenter(4)->BorderStyle(), 1);
    EXPECT_EQ(W().picCenter(1)->BorderStyle(), 0);
    EXPECT_FALSE(W().picCenter(3)->isVisibleTo(&W()));
    EXPECT_TRUE(W().picCenter(11)->isVisibleTo(&W()));
    // The opponent's cards are backs unless the peek option is on.
    EXPECT_EQ(W().picPlay(5)->Picture().toImage(), frmPic->FilePic(0)->Picture().toImage());
    EXPECT_FALSE(W().picPlay(7)->isVisibleTo(&W())) << "an empty hand place stays empty";
    EXPECT_EQ(W().picStock(0)->Picture().toImage(), frmPic->FilePic(0)->Picture().toImage());

    gShowOpponentCards = -1;
    // Emptying the stock and one captured pile by hand lets one redraw show both sides: empty
    // places get the place holder, while the human's pile still shows a back.
    gStockCount = 0;
    gCapturedCount[2] = 0;
    RedrawTable();
    EXPECT_TRUE(W().picPlay(5)->Picture().isNull()) << "face up: the face is painted, no back picture";
    // A fatal check, as the lines below read through the pointer.
    ASSERT_NE(gEmptySlotPicture, nullptr);
    EXPECT_EQ(W().picStock(0)->Picture().toImage(), gEmptySlotPicture->Picture().toImage());
    EXPECT_EQ(W().picCapture(2)->Picture().toImage(), gEmptySlotPicture->Picture().toImage());
    EXPECT_EQ(W().picCapture(1)->Picture().toImage(), frmPic->FilePic(0)->Picture().toImage());
}

TEST_F(LayoutTest, BeforeAnyDealARedrawShowsTheStockAsTheClearedTableDoes)
{
    const QImage back = frmPic->FilePic(0)->Picture().toImage();
    for (const int style : {-1, 0}) {   // gold and steel place holders
        SCOPED_TRACE(style);
        gPlaceHolderStyle = style;
        // The pictures for the chosen style are loaded before the table is cleared, since clearing
        // already shows the place holder on the captured piles.
        LoadTablePictures();
        ClearTable();
        EXPECT_EQ(W().picStock(0)->Picture().toImage(), back) << "the undealt stock is a back";
        // The stock count is 0 here just as it is after the last deal of a round, so the count
        // alone cannot choose the picture. The redraw has to tell a table without a deal from a
        // stock dealt out.
        RedrawTable();
        EXPECT_EQ(W().picStock(0)->Picture().toImage(), back) << "and stays one when the table is drawn again";
        for (int p : {1, 2})
            EXPECT_EQ(W().picCapture(p)->Picture().toImage(), gEmptySlotPicture->Picture().toImage()) << p;
    }
    // A stock dealt out shows the place holder: the round's cards are all out.
    MidGameState();
    gStockCount = 0;
    RedrawTable();
    EXPECT_EQ(W().picStock(0)->Picture().toImage(), gEmptySlotPicture->Picture().toImage());
}

TEST_F(LayoutTest, ClearTableEmptiesEverything)
{
    MidGameState();
    RedrawTable();
    gSampleMode = -1;
    gSampleGameNo = 4;
    gPlayerName = "Ann";
    ClearTable();
    EXPECT_EQ(gTurn, 0);
    EXPECT_EQ(gCenter[9][2], 0);
    EXPECT_EQ(gHands[1][1], 0);
    EXPECT_EQ(gStockCount, 0);
    // Position 0, where the card in play lies, has to vanish along with the twelve on the table.
    for (int n = 0; n <= 12; ++n)
        EXPECT_FALSE(W().picCenter(n)->isVisibleTo(&W())) << n;
    EXPECT_EQ(W().StatusBar1->Text(kPanelName), QStringLiteral("Ann   Sample Game 4"));
    EXPECT_EQ(W().StatusBar1->Text(kPanelSweep), QStringLiteral("Sweeps:"));
    EXPECT_TRUE(W().picPlay(1)->isEnabled());

    // In the tutorial the plain name shows and the hand keeps its state.
    EnableHand(false);
    gTutorialMode = -1;
    ClearTable();
    EXPECT_EQ(W().StatusBar1->Text(kPanelName), QStringLiteral("Ann"));
    EXPECT_FALSE(W().picPlay(1)->isEnabled());
    gTutorialMode = 0;
    gSampleMode = 0;
}

TEST_F(LayoutTest, StatusBarTexts)
{
    StatusBar& bar = *W().StatusBar1;
    gGamePoints = 21;
    ResetStatusBar();
    EXPECT_EQ(bar.Text(kPanelMatch), QStringLiteral("Game:  21 points"));
    EXPECT_EQ(bar.Text(kPanelPlayerScore), QStringLiteral(" 0 "));
    EXPECT_EQ(bar.Text(kPanelOpponentScore), QStringLiteral(" 0 "));
    // The game clock is the last panel, so it is found through the count.
    EXPECT_EQ(bar.Text(bar.Count()), QStringLiteral("00:00"));
    EXPECT_EQ(bar.Text(kPanelRounds), QString());
    EXPECT_EQ(bar.Count(), 12);

    gPlayerName = "Ann";
    // The round shown is the number of rounds played plus one, so 2 gives Round 3. The last-hand
    // mark needs an empty stock and a round still on: the third case has the stock at 0 but the
    // round over, and shows neither mark nor round number.
    const struct {
        int sample, round, roundsPlayed, stock;
        QString name, sweep;
    } cases[] = {
        {0, 0, 2, 20, "Ann   -Round 3", "Sweeps:"},
        {-1, 0, 1, 20, "Ann   Sample Game 4 -Rnd 2", "Sweeps:"},
        {0, -1, 2, 0, "Ann", "Sweeps:"},
        {0, 0, 0, 0, "Ann   -Round 1", "-LAST HAND-  Sweeps:"},
    };
    gSampleGameNo = 4;
    for (const auto& c : cases) {
        gSampleMode = c.sample;
        gRoundOver = c.round;
        gRoundsPlayed = c.roundsPlayed;
        gStockCount = c.stock;
        UpdateStatusBar(false);
        EXPECT_EQ(bar.Text(kPanelName), c.name);
        EXPECT_EQ(bar.Text(kPanelSweep), c.sweep);
    }
    gSampleMode = 0;

    // A text put there beforehand shows that a sweep count of 0 leaves the panel alone, where 3 is
    // written.
    bar.SetText(kPanelPlayerSweeps, " 2");
    gRoundPoints[1][6] = 0;
    gRoundPoints[2][6] = 3;
    gGameScore[1] = 12;
    gGameScore[2] = -1;
    UpdateStatusBar(true);
    EXPECT_EQ(bar.Text(kPanelPlayerSweeps), QStringLiteral(" 2")) << "a count of 0 never overwrites";
    EXPECT_EQ(bar.Text(kPanelOpponentSweeps), QStringLiteral(" 3"));
    // Numbers of 0 and above get a blank where a minus sign would stand, so 12 has one in front
    // and -1 has none.
    EXPECT_EQ(bar.Text(kPanelPlayerScore), QStringLiteral(" 12"));
    EXPECT_EQ(bar.Text(kPanelOpponentScore), QStringLiteral("-1"));
    EXPECT_EQ(bar.Text(kPanelRounds), QStringLiteral(" 0"));
}

// The widest texts the program writes into the panels of their own width show
// whole: the highest target a game can have and the last hand's sweeps. A
// target of two digits keeps the panel's own width.
TEST_F(LayoutTest, StatusBarTextsShowWhole)
{
    StatusBar& bar = *W().StatusBar1;
    gGamePoints = 21;
    ResetStatusBar();
    EXPECT_EQ(bar.PanelRect(kPanelMatch).width(), TwipsToPxX(2000));

    // 32767 is the largest signed 16-bit number. The empty stock with the round still on adds the
    // last-hand mark, so both panels have their long texts at once.
    gGamePoints = 32767;
    gStockCount = 0;
    gRoundOver = 0;
    UpdateStatusBar(false);
    // The texts are made certain first, because the width checks would pass easily on shorter
    // ones.
    ASSERT_EQ(bar.Text(kPanelMatch), QStringLiteral("Game:  32767 points"));
    ASSERT_EQ(bar.Text(kPanelSweep), QStringLiteral("-LAST HAND-  Sweeps:"));
    for (int panel : {kPanelSweep, kPanelMatch}) {
        EXPECT_GE(bar.TextRect(panel).width(), bar.fontMetrics().horizontalAdvance(bar.Text(panel)))
            << bar.Text(panel).toStdString();
        EXPECT_TRUE(bar.PanelRect(panel).contains(bar.TextRect(panel))) << panel;
    }
    // Stops one short of the count, since each step compares a panel with the one to its right.
    for (int panel = 1; panel < bar.Count(); ++panel)
        EXPECT_LE(bar.PanelRect(panel).right(), bar.PanelRect(panel + 1).left()) << "panels stand apart: " << panel;
    EXPECT_LE(bar.PanelRect(bar.Count()).right(), bar.width()) << "the game clock stays on the bar";
    gRoundOver = -1;
    gGamePoints = 21;
}

// Long messages keep to the room the table leaves them, in either layout and
// in the narrowest window as in a wide one: the turn label's left of the
// table and above the human's captured pile, the message's above the table
// and clear of the logo while it shows. A name of twenty wide letters wraps.
TEST_F(LayoutTest, LongTableMessagesKeepToTheirRoom)
{
    const QString name = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    const QString turns[] = {
        name + QStringLiteral(" has joined the game."),
        name + QStringLiteral(" won the toss and dealt.\r\n\r\nYou go first."),
        QStringLiteral("You won the toss and dealt.\r\n\r\n") + name + QStringLiteral(" goes first."),
        QStringLiteral("\r\n") + name + QStringLiteral("'s turn"),
        QStringLiteral("You are connected to Host: ") + name,
    };
    const QString messages[] = {
        QStringLiteral("Select NEW from the Game Menu to start a new game."),
        QStringLiteral("Round over: ") + name +
            QStringLiteral(" won this round!\r\n\r\n 5  -Your score for this round\r\n 7  -Opponent's score for "
                           "this round"),
        QStringLiteral("BUILDING : 9\r\nSelect the table card(s) you wish to combine with your card in play to "
                       "create this Build."),
    };
    for (const int width : {1024, 1280}) {
        for (const int compact : {0, -1}) {
            SCOPED_TRACE(testing::Message() << width << " pixels wide, " << (compact ? "compact" : "normal"));
            W().resize(width, 740);
            // 282 is half of the table's 564 pixels, so the table stands in the middle: 230 at a
            // width of 1024 and 358 at 1280.
            gTableLeft = width / 2 - 282;
            LayoutTable();
            SizeTableAndLabels();
            // The compact layout is laid over the normal one, so the normal steps run in both
            // cases.
            if (compact == -1)
                LayoutCompact();
            // The message is emptied while the turn label is tried, and the turn label before the
            // messages, so that one label's text has no part in the other's result.
            W().lblMessage->clear();
            for (const QString& text : turns) {
                W().lblTurn->setText(text);
                EXPECT_EQ(LabelTextProblem(W().lblTurn), "");
            }
            W().lblTurn->clear();
            for (const bool logo : {false, true}) {
                W().imgLogo->setVisible(logo);
                for (const QString& text : messages) {
                    W().lblMessage->setText(text);
                    EXPECT_EQ(LabelTextProblem(W().lblMessage), "") << (logo ? "with the logo" : "");
                }
            }
            W().imgLogo->hide();
        }
    }
}

TEST_F(LayoutTest, TurnIndicatorAndPeek)
{
    gTurn = 1;
    ShowTurnIndicator();
    EXPECT_EQ(W().lblTurn->text(), QStringLiteral("\r\nIt's still your turn."));
    EXPECT_TRUE(W().ImgTurn1->isVisibleTo(&W()));
    EXPECT_FALSE(W().ImgTurn2->isVisibleTo(&W()));
    gTurn = 2;
    ShowTurnIndicator();
    EXPECT_EQ(W().lblTurn->text(), QStringLiteral("\r\nIt's NOT your turn."));
    EXPECT_TRUE(W().ImgTurn2->isVisibleTo(&W()));

    MidGameState();
    RedrawTable();
    // Peeking shows the hand without touching the option: the faces are painted, so the box has no
    // picture, and ending the peek puts the back there again. The empty third place stays hidden
    // through both.
    ShowOpponentHand(true);
    EXPECT_TRUE(W().picPlay(6)->Picture().isNull());
    ShowOpponentHand(false);
    EXPECT_EQ(W().picPlay(6)->Picture().toImage(), frmPic->FilePic(0)->Picture().toImage());
    EXPECT_FALSE(W().picPlay(7)->isVisibleTo(&W()));
}

// Pictures of the table for a person to look at, in the build folder's
// "pictures" (or the folder VERRANO_PICTURES names), and what they must show.
TEST_F(LayoutTest, PicturesOfTheTable)
{
    const QString folder = qEnvironmentVariable("VERRANO_PICTURES", QStringLiteral(VERRANO_BINARY_DIR "/pictures"));
    QDir().mkpath(folder);
    MidGameState();
    gPlayerName = "Ann";
    UpdateStatusBar(true);
    ShowTurnIndicator();
    W().lblMessage->setText("BUILDING : 9\r\nSelect the table card(s) you wish to combine with your card in play "
                            "to create this Build.");
    // What the boxes show in the picture of the whole window.
    const auto shown = [](const QImage& window, QWidget* box) {
        // A box's place counts from its parent, so cutting it out of the window's picture gives
        // what is on screen, with whatever lies over the box. The fixed format gives both pictures
        // in a comparison the same pixel layout.
        return window.copy(box->geometry()).convertToFormat(QImage::Format_ARGB32);
    };
    for (int compact : {0, -1}) {
        SCOPED_TRACE(compact);
        // The flag is set before the redraw, so that one pass draws the normal table and the other
        // the compact one.
        gCompactLayout = compact;
        RedrawTable();
        const QImage picture = W().grab().toImage();
        EXPECT_TRUE(picture.save(folder + (compact == 0 ? "/table-normal.png" : "/table-compact.png")));
        EXPECT_FALSE(W().lblMessage->geometry().intersects(W().imgMenu->geometry()))
            << "the menu bar's handle hides no part of the message";
        // Plain cards show their faces, a hand its faces, the other hand backs.
        EXPECT_EQ(shown(picture, W().picCenter(1)), FaceAsDrawn(18)) << "the 5 of diamonds at position 1";
        EXPECT_EQ(shown(picture, W().picCenter(11)), FaceAsDrawn(42)) << "the 3 of spades at position 11";
        EXPECT_EQ(shown(picture, W().picPlay(1)), FaceAsDrawn(23)) << "the human's ten of diamonds";
        // One pixel of the card, at (35, 48), is compared with the same pixel of the back, which
        // asks less than the whole-picture checks on the faces.
        EXPECT_EQ(shown(picture, W().picPlay(5)).pixelColor(35, 48),
                  frmPic->FilePic(0)->Picture().toImage().pixelColor(35, 48))
            << "the opponent's card is a back";
        // The builds show their colours: grey for a single build, pink for a multiple one.
        EXPECT_EQ(shown(picture, W().picCenter(4)).pixelColor(3, 3), QColor(0xDF, 0xDF, 0xDF));
        EXPECT_EQ(shown(picture, W().picCenter(9)).pixelColor(3, 3), QColor(255, 170, 170));
        // The table's cards stand on the table.
        const QRect table = W().picTable->geometry();
        for (int t = 1; t <= 12; ++t) {
            // Empty positions hold 0 and are passed over, as their boxes are hidden.
            if (gCenter[t][0] != 0) {
                EXPECT_TRUE(table.contains(W().picCenter(t)->geometry())) << t;
            }
        }
    }
}
