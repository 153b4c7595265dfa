// The online game flow on 127.0.0.1 with the other copy played by the test:
// this copy as the remote takes the host's game start and deck, deals the
// same cards, replays the host's moves and sends its own; it takes the host's
// whole state after a recovery; and every hostile or broken line is refused
// whole, with the connection ended.

#include "game/frmScoreDisplay.h"
#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modUtil.h"
#include "online/RecoverPayload.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "game/modRecords.h"
#include "game/modStatus.h"
#include "platform/Clock.h"
#include "shell/frmSave.h"
#include "shell/modMenuCommands.h"
#include "tests/online/NetFixture.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

FrmVorano& W() { return *frmVorano; }

// The host's stock, place by place: the top twelve places are the first deal
// (two cards to each player, twice, first player first, then the table's four
// from places 44 down to 41 onto table places 3, 4, 9 and 10); places 1..40
// hold the other cards in order.
//   52, 51, 48, 47: five, nine, King and Queen of clubs (the first player's)
//   50, 49, 46, 45: Ace, three, six and eight of hearts (the other player's)
//   44..41: four of diamonds, two of hearts, seven of hearts, Jack of diamonds
const int kTop[12] = {24, 33, 28, 17, 34, 32, 12, 13, 29, 27, 9, 5};   // places 41..52

QByteArray DeckLine(int firstPlayer)
{
    int deck[53] = {};
    bool used[53] = {};
    for (int i = 0; i < 12; ++i) {
        deck[41 + i] = kTop[i];
        used[kTop[i]] = true;
    }
    int next = 1;
    for (int place = 1; place <= 40; ++place) {
        while (used[next])
            ++next;
        deck[place] = next++;
    }
    QByteArray line = "DK #";
    for (int place = 1; place <= 52; ++place)
        line += " " + QByteArray::number(deck[place]) + "#";
    return line + " 2# " + QByteArray::number(firstPlayer) + "#\n";
}

// Alice, hosting, starts the first sample game, whose fixed deal and toss
// are hers; the peer answers the start.
void HostStartsTheFirstSampleGame(ScriptedPeer& peer)
{
    AnswerTheGameStart(peer);
    gSampleMode = -1;
    NewGame();
}

// A whole state as a host writes it, from its side: the host to move at the
// last play of the hands of a round it began, holding the King of clubs, the
// remote the Queen of clubs; the three of clubs on table place 5; the Ace, two
// and four to nine of clubs in the stock; the two and Ace of spades captured
// by the host and every other card by the remote.
RecoverPayload WholeHostState()
{
    RecoverPayload host;
    host.Turn = 1;
    host.FirstPlayer = 1;
    host.LastCapturer = 1;
    host.PlayNumber = 4;
    host.GamePoints = 21;
    host.GameScore[1] = 4;
    host.Hands[1][1] = 13;
    host.Hands[2][2] = 12;
    for (const int card : {1, 2, 4, 5, 6, 7, 8, 9})
        host.Deck[0][++host.StockCount] = card;
    for (const int card : {41, 40})
        host.Captured[1][++host.CapturedCount[1]] = card;
    host.PileCount[5] = 1;
    host.Centre[5][0] = 3;
    host.Centre[5][1] = 3;
    for (int card = 10; card <= 39; ++card)
        if (card != 12 && card != 13)
            host.Captured[2][++host.CapturedCount[2]] = card;
    for (int card = 42; card <= 52; ++card)
        host.Captured[2][++host.CapturedCount[2]] = card;
    return host;
}

QByteArray StateLine(const RecoverPayload& host) { return "RC " + RecoverPayloadText(host).toLatin1() + "\n"; }

// The whole state above with one value replaced: the stock count (which,
// after 7 single values, 2 x 9 of the players' scores and 2 x 5 of their
// hands, is the 36th) or the first table place's count (after the stock's
// cards and the two captured piles, each with its count).
enum class Field { StockCount, FirstPileCount };
QByteArray StateWith(Field field, int value)
{
    const RecoverPayload host = WholeHostState();
    const int stockCount = 7 + 2 * 9 + 2 * 5;
    const int firstPile = stockCount + 1 + host.StockCount + 1 + host.CapturedCount[1] + 1 + host.CapturedCount[2];
    QStringList fields = RecoverPayloadText(host).split(QLatin1Char('#'));
    fields[field == Field::StockCount ? stockCount : firstPile] = QStringLiteral(" %1").arg(value);
    return "EG\nRC " + fields.join(QLatin1Char('#')).toLatin1() + "\n";
}

} // namespace

class NetFlowTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        StartOnline(QStringLiteral("Alice"));
    }

    // The host starts a game of 21 points; this side's player presses Deal.
    // Carol's answers to the acknowledgements must be set up before.
    static void StartGame(ScriptedPeer& carol)
    {
        carol.Send("GS  21\n");
        ASSERT_TRUE(Eventually([] { return W().cmdDeal->isVisible(); }));
        W().cmdDeal->click();
    }

    static void EndConnection()
    {
        if (gNetGame == kNetOffline)
            return;
        DialogScript::AnswerButton(vbYes);
        // With a game on the table the player is offered to save it: no.
        if (gTurn != 0)
            DialogScript::AnswerButton(vbNo);
        SetupInternet();
    }
};

TEST_F(NetFlowTest, TheRemoteDealsTheHostsDeckAndReplaysABuildThenSendsItsTrail)
{
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        // The deck names who began the last round, seen from Carol: her
        // opponent (2), so this round is hers. She builds 9 with her five onto
        // the four of diamonds, holding her nine.
        carol.ReplyTo("GS", DeckLine(2));
        carol.ReplyTo("DK", "PC #2#1#9#0#0#4#0#0#0#0#0#0#0#0#0#\n");
        // After this side's trail, she takes her build with the nine.
        carol.ReplyTo(Trail(1), "OK\nPC #1#2#0#9#0#0#0#0#0#0#0#0#0#0#0#\n");
        StartGame(carol);

        EXPECT_EQ(carol.ReadLine(), "GS");
        EXPECT_EQ(carol.ReadLine(), "DK");
        EXPECT_EQ(gFirstPlayer, 2);
        // The same cards reached the same players as on the host.
        const int mine[5] = {0, 27, 29, 32, 34};
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(gHands[1][s], mine[s]) << s;
        EXPECT_EQ(gStockCount, 40);
        // Her build was replayed: acknowledged first, then laid on the first free place.
        EXPECT_EQ(carol.ReadLine(), "OK");
        EXPECT_EQ(W().lblMessage->text(), QStringLiteral("*** BUILDING:  9"));
        EXPECT_EQ(gCenter[1][0], 9);
        EXPECT_EQ(gPileCount[1], 2);
        EXPECT_EQ(gCenter[1][1], 5);
        EXPECT_EQ(gCenter[1][2], 17);
        EXPECT_EQ(gPileCount[3], 0);
        EXPECT_EQ(gHands[2][0], 1);
        EXPECT_EQ(gHands[2][1], 0);
        EXPECT_EQ(gTurn, 1);
        EXPECT_EQ(W().lblTurn->text(), QStringLiteral("\r\nYour turn"));

        // This side trails its Ace of hearts: the exact line, then her capture.
        HandBoxMouseDown(1, vbLeftButton);
        EndTurnClick();
        EXPECT_EQ(carol.ReadLine(), Trail(1));
        EXPECT_EQ(carol.ReadLine(), "OK");
        EXPECT_EQ(gCenter[2][1], 27) << "the trail lies on the first free place";
        const int captured[] = {17, 5, 9};
        ASSERT_EQ(gCapturedCount[2], 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gCaptured[2][i + 1], captured[i]);
        EXPECT_EQ(gPileCount[1], 0);
        EXPECT_EQ(gLastCapturer, 2);
        EXPECT_EQ(gTurn, 1);
        EXPECT_CARDS_CONSERVED();
        EndConnection();
    });
}

// The host's table messages that name its opponent (the join, the toss and the
// opponent's turn) show a name of twenty wide letters whole or wrapped, never
// cut off at the window's edge or run under the table beside them.
TEST_F(NetFlowTest, TheHostsTableMessagesShowALongNameWithinTheirRoom)
{
    const QByteArray name = "WWWWWWWWWWWWWWWWWWWW";
    const QString wanda = QString::fromLatin1(name);
    ScriptedPeer peer;
    HostAndJoin(
        peer,
        [&] {
            EXPECT_EQ(W().lblTurn->text(), wanda + QStringLiteral(" has joined the game."));
            EXPECT_EQ(LabelTextProblem(W().lblTurn), "");

            // The first sample game's deal: the toss is the host's.
            HostStartsTheFirstSampleGame(peer);
            ASSERT_EQ(gTurn, 1);
            EXPECT_EQ(W().lblTurn->text(), wanda + QStringLiteral(" won the toss and dealt.\r\n\r\nYou go first."));
            EXPECT_EQ(LabelTextProblem(W().lblTurn), "");

            // Her turn is looked at while this side waits for her move.
            bool looked = false;
            QTimer herTurn;
            herTurn.setInterval(0);
            QObject::connect(&herTurn, &QTimer::timeout, [&] {
                if (gTurn != 2 || !W().lblTurn->text().endsWith(QStringLiteral("'s turn")))
                    return;
                herTurn.stop();
                looked = true;
                EXPECT_EQ(W().lblTurn->text(), QStringLiteral("\r\n") + wanda + QStringLiteral("'s turn"));
                EXPECT_EQ(LabelTextProblem(W().lblTurn), "");
                peer.Send(Trail(1) + "\n");
            });
            peer.ReplyTo(Trail(1), "OK\n");
            herTurn.start();
            HandBoxMouseDown(1, vbLeftButton);
            EndTurnClick();
            EXPECT_TRUE(looked);
            EndConnection();
        },
        name);
}

TEST_F(NetFlowTest, TheFirstPlayerOfTheDeckIsMirroredAndATossComesByItsOwnLine)
{
    // The deck names who began the last round, seen from the host; both sides
    // then give the new round to the other player. A 0 means the toss is due,
    // and the host's TR line tells its result (1: this side's player begins).
    struct Case {
        int onTheWire;
        int firstPlayer;   // of the new round, as this side counts
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.onTheWire);
        ResetNetState();
        ScriptedPeer carol;
        JoinAsRemote(carol, [&] {
            carol.ReplyTo("GS", DeckLine(c.onTheWire));
            // When Carol begins, a trail of her first card ends the wait for her move.
            if (c.onTheWire == 2)
                carol.ReplyTo("DK", Trail(1) + "\n");
            else if (c.onTheWire == 0)
                carol.ReplyTo("DK", "TR  1\n");
            StartGame(carol);
            EXPECT_EQ(carol.ReadLine(), "GS");
            EXPECT_EQ(carol.ReadLine(), "DK");
            if (c.onTheWire == 0) {
                EXPECT_EQ(carol.ReadLine(), "TR");
            }
            EXPECT_EQ(gFirstPlayer, c.firstPlayer);
            // The first player gets places 52 and 51 (five and nine of clubs).
            const int first = c.firstPlayer;
            const int hand1 = first == 2 && gCenter[1][1] == 5 ? 0 : 5;   // Carol's five may be trailed already
            EXPECT_EQ(gHands[first][1], hand1);
            EXPECT_EQ(gHands[first][2], 9);
            EXPECT_EQ(gHands[3 - first][1], 27);
            EXPECT_EQ(gTurn, 1);
            EndConnection();
        });
    }
}

TEST_F(NetFlowTest, AHostileOrBrokenLineChangesNothingAndEndsTheConnection)
{
    struct Case {
        const char* what;
        QByteArray deck;   // what Carol sends for the deck
        QByteArray line;   // then, on this side's turn to wait for her move
    };
    QByteArray duplicate = DeckLine(2);
    duplicate.replace("# 24#", "# 5#");
    QByteArray card53 = DeckLine(2);
    card53.replace("# 24#", "# 53#");
    const Case cases[] = {
        {"a deck with card 53", card53, {}},
        {"a deck with a card twice", duplicate, {}},
        {"a move of hand place 9", DeckLine(2), "PC #3#9#0#0#0#0#0#0#0#0#0#0#0#0#0#\n"},
        {"a selection of an empty place", DeckLine(2), "PC #1#2#0#9#0#0#0#0#0#0#0#0#0#0#0#\n"},
        {"a capture the rules refuse", DeckLine(2), "PC #1#1#0#0#0#4#0#0#0#0#0#0#0#0#0#\n"},
        {"a trail that selects a pile", DeckLine(2), "PC #3#1#0#0#0#4#0#0#0#0#0#0#0#0#0#\n"},
        {"a whole state with a stock of 60", DeckLine(2), StateWith(Field::StockCount, 60)},
        {"a whole state with a pile of 11", DeckLine(2), StateWith(Field::FirstPileCount, 11)},
        {"a whole state with no cards", DeckLine(2), "EG\nRC  1# 2# 0# 0# 0# 0# 21#" + QByteArray(" 0#").repeated(55) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetNetState();
        DialogScript::ClearAnswers();
        DialogScript::ClearLog();
        ScriptedPeer carol;
        JoinAsRemote(carol, [&] {
            carol.ReplyTo("GS", c.deck);
            if (!c.line.isEmpty())
                carol.ReplyTo("DK", c.line);
            DialogScript::AnswerButton(vbOK);   // the problem
            DialogScript::AnswerButton(vbOK);   // the connection ends
            const bool dealt = !c.line.isEmpty();
            if (dealt)
                DialogScript::AnswerButton(vbNo);   // the game on the table is not saved
            // What the table holds while the problem is shown, before the
            // connection's end clears it.
            bool shown = false;
            int seen[8] = {};
            DialogScript::OnShown([&](const ShownDialog& box) {
                if (shown || !box.prompt.startsWith(QStringLiteral("Here's the problem:")))
                    return;
                shown = true;
                const int now[8] = {gHands[2][1], gHands[2][2], gHands[1][1], gCenter[3][1],
                                    gCenter[0][0], gCapturedCount[2], gStockCount, gPileCount[1]};
                std::copy(std::begin(now), std::end(now), seen);
            });
            StartGame(carol);
            ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
            EXPECT_TRUE(carol.WaitClosed());
            DialogScript::OnShown(nullptr);
            const QStringList boxes = Boxes();
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("Here's the problem:\r\nError  5\r\n"))) << boxes[0].toStdString();
            EXPECT_EQ(boxes.value(1), QStringLiteral("Verrano|Dealer has terminated game."));
            ASSERT_TRUE(shown);
            // Nothing of the line reached the table: it is as dealt, or, for
            // an unsound deck, nothing was dealt.
            const int dealtTable[8] = {5, 9, 27, 17, 0, 0, 40, 0};
            const int empty[8] = {};
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(seen[i], dealt ? dealtTable[i] : empty[i]) << i;
        });
    }
}

// What of a round is still on this side's table: every hand and table box
// shown, the scoring breakdown, the wait label, the turn pictures; empty when
// the table is clear.
std::string LeftOnTheTable()
{
    std::string left;
    FrmVorano& w = W();
    for (int i = 1; i <= 8; ++i)
        if (w.picPlay(i)->isVisible())
            left += " hand box " + std::to_string(i);
    for (int t = 0; t <= 12; ++t)
        if (w.picCenter(t)->isVisible())
            left += " table box " + std::to_string(t);
    // The box a card leaves at its origin may stay over the stock after a deal.
    if (w.picSmoke(0)->isVisible() && w.picSmoke(0)->pos() != w.picStock(0)->pos())
        left += " a move's origin";
    if (frmScoreDisplay.IsLoaded() && frmScoreDisplay->isVisible())
        left += " the scoring breakdown";
    if (w.Label9(0)->isVisible())
        left += " the wait label";
    if (w.ImgTurn1->isVisible() || w.ImgTurn2->isVisible())
        left += " a turn picture";
    if (w.cmdDone->isVisible() || w.cmdUndo->isVisible())
        left += " End Turn or Undo";
    return left;
}

TEST_F(NetFlowTest, ANewStartFromTheHostInTheMiddleOfARoundClearsTheTableForTheNextDeal)
{
    // The host's player may begin a new game at any moment of its own: what
    // this side was waiting for ends, what it was doing on the table
    // finishes, no round is scored, and the table waits cleared for Deal.
    const QByteArray gs = "GS  21\n";
    struct Case {
        const char* what;
        int deckFirst;          // the deck's first player: 2 makes the round Carol's
        QByteArray afterDeck;   // Carol's answer to this side's DK
        QByteArray afterMove;   // her answer to this side's trail of its first card; empty: no move
        bool whileWaiting;      // the new start comes while this side waits for her move
    };
    const Case cases[] = {
        {"instead of the answer to this side's move", 1, {}, gs, false},
        {"right behind the answer to this side's move", 1, {}, "OK\n" + gs, false},
        {"while this side waits for her move", 1, {}, "OK\n", true},
        {"while the cards are dealt", 1, gs, {}, false},
        {"while her move is replayed", 2, Trail(1) + "\n" + gs, {}, false},
        {"on this side's turn", 1, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetNetState();
        DialogScript::ClearLog();
        ScriptedPeer carol;
        JoinAsRemote(carol, [&] {
            carol.ReplyTo("GS", DeckLine(c.deckFirst));
            if (!c.afterDeck.isEmpty())
                carol.ReplyTo("DK", c.afterDeck);
            if (!c.afterMove.isEmpty())
                carol.ReplyTo(Trail(1), c.afterMove);
            QTimer onHerTurn;
            onHerTurn.setInterval(1);
            QObject::connect(&onHerTurn, &QTimer::timeout, [&] {
                if (gTurn == 2 && W().lblTurn->text().endsWith(QStringLiteral("'s turn"))) {
                    onHerTurn.stop();
                    carol.Send(gs);
                }
            });
            if (c.whileWaiting)
                onHerTurn.start();
            StartGame(carol);
            if (!c.afterMove.isEmpty()) {
                HandBoxMouseDown(1, vbLeftButton);
                EndTurnClick();
            } else if (c.afterDeck.isEmpty()) {
                carol.Send(gs);
            }
            ASSERT_TRUE(Eventually([] { return W().cmdDeal->isVisible(); }));
            EXPECT_EQ(LeftOnTheTable(), "");
            EXPECT_EQ(gTurn, 0);
            EXPECT_EQ(gRoundsPlayed, 0);
            EXPECT_EQ(gGameScore[1], 0);
            EXPECT_EQ(gGameScore[2], 0);
            EXPECT_EQ(W().StatusMsg->text(),
                      QStringLiteral("HOST began a NEW game/round!\nClick the DEAL button to begin."));
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('\n')).toStdString();

            // Deal: the new game is acknowledged and dealt from Carol's deck.
            carol.ClearReplies();
            carol.ReplyTo("GS", DeckLine(1));
            W().cmdDeal->click();
            // What this side sent: the first game's answers and moves, then
            // the new game's two answers.
            QList<QByteArray> sent;
            while (sent.count("DK") < 2) {
                const QByteArray line = carol.ReadLine();
                if (line.isEmpty())
                    break;
                sent << line;
            }
            ASSERT_GE(sent.size(), 4);
            EXPECT_EQ(sent.mid(sent.size() - 2), (QList<QByteArray>{"GS", "DK"}));
            EXPECT_EQ(gStockCount, 40);
            EXPECT_EQ(gHands[1][1], 5);
            EXPECT_EQ(gHands[1][2], 9);
            EXPECT_EQ(gTurn, 1);
            EXPECT_CARDS_CONSERVED();
            EndConnection();
        });
    }
}

TEST_F(NetFlowTest, AMoveTheRulesRefuseIsRefusedAsItArrivesEvenWithADialogOpen)
{
    // The player opens the speed settings while the table waits for Carol's
    // move. Her move selects table place 1, which is empty: the connection
    // ends while the dialog is still open, not once it is closed.
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        carol.ReplyTo("GS", DeckLine(2));   // the round is Carol's
        bool endedWithTheDialogOpen = false;
        ModalScript::Act(QStringLiteral("frmSpeed"), [&](Form& dialog) {
            carol.Send("PC #1#2#0#9#0#0#0#0#0#0#0#0#0#0#0#\n");
            endedWithTheDialogOpen = Eventually([] { return gNetGame == kNetOffline; });
            dialog.Unload();
        });
        DialogScript::AnswerButton(vbOK);   // the problem
        DialogScript::AnswerButton(vbOK);   // the connection ends
        DialogScript::AnswerButton(vbNo);   // the game on the table is not saved
        QTimer onHerTurn;
        onHerTurn.setInterval(1);
        QObject::connect(&onHerTurn, &QTimer::timeout, [&onHerTurn] {
            if (gTurn != 2 || !W().lblTurn->text().endsWith(QStringLiteral("'s turn")))
                return;
            onHerTurn.stop();
            RunHandler([] { SettingsMenuCommand(0, 0); });
        });
        onHerTurn.start();
        StartGame(carol);
        EXPECT_TRUE(endedWithTheDialogOpen);
        ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
        EXPECT_TRUE(carol.WaitClosed());
        const QStringList boxes = Boxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("The move selects table place 1, which is empty.")))
            << boxes[0].toStdString();
        EXPECT_EQ(boxes.value(1), QStringLiteral("Verrano|Dealer has terminated game."));
    });
}

TEST_F(NetFlowTest, TheRemoteTakesTheHostsWholeStateWithThePlayersSwapped)
{
    QDateTime now = QDateTime::currentDateTime();
    SetClockOverride([&now] { return now; });
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        carol.ReplyTo("GS", DeckLine(1));
        StartGame(carol);
        ASSERT_EQ(carol.ReadLine(), "GS");
        ASSERT_EQ(carol.ReadLine(), "DK");
        now = now.addSecs(100);   // the round has run for 100 seconds

        // Carol backs up: her announcement, her notice, then her whole state,
        // in which it is her turn and she has captured the two of spades.
        const RecoverPayload host = WholeHostState();
        carol.Send("EG\n");
        ASSERT_EQ(carol.ReadLine(), "EG");
        EXPECT_EQ(W().lblTurn->text(), QStringLiteral("Waiting for Host..."));
        carol.ReplyTo("RC", "RS\n");
        carol.Send("SY  1#$-VERRANO: Host has backed up to the previous turn.\n" + StateLine(host));
        ASSERT_TRUE(Eventually([] { return W().cmdDeal->isVisible(); }));
        EXPECT_EQ(W().StatusMsg->text(), QStringLiteral("Click the Deal button to resume this game."));
        EXPECT_EQ(gTurn, 2);
        EXPECT_EQ(gHands[2][1], 13);
        EXPECT_EQ(gHands[1][2], 12);
        EXPECT_EQ(gCaptured[2][1], 41);
        EXPECT_EQ(gGameScore[2], 4);
        EXPECT_EQ(gFirstPlayer, 2);
        EXPECT_EQ(gCenter[5][1], 3);
        EXPECT_EQ(gStockCount, 8);
        // The round under way here keeps its clock.
        W().Timer1_Timer();
        EXPECT_EQ(W().StatusBar1->Text(kPanelElapsed), QStringLiteral("00:01:40"));

        // The player presses Deal: this side acknowledges, Carol completes,
        // and it waits for her move on the table it received.
        carol.ReplyTo("RC", "RS\n" + Trail(1) + "\n");
        W().cmdDeal->click();
        EXPECT_EQ(carol.ReadLine(), "RC");
        EXPECT_EQ(carol.ReadLine(), "OK");
        EXPECT_EQ(gCenter[1][1], 13) << "her King trailed onto the first free place";
        EXPECT_EQ(gCenter[5][1], 3);
        EXPECT_EQ(gTurn, 1);
        EndConnection();
    });
}

TEST_F(NetFlowTest, TheRemotesClockRunsFromASavedGameReceivedBeforeAnyRound)
{
    QDateTime now = QDateTime::currentDateTime();
    SetClockOverride([&now] { return now; });
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        // Carol sends a saved game straight away; its time is not sent.
        const RecoverPayload host = WholeHostState();
        carol.Send("EG\n");
        ASSERT_EQ(carol.ReadLine(), "EG");
        carol.Send("SY  1#$-VERRANO: This is a secure saved game, saved as: Friday\nRC  " +
                   RecoverPayloadText(host).trimmed().toLatin1() + "\n");
        ASSERT_TRUE(Eventually([] { return W().cmdDeal->isVisible(); }));
        EXPECT_TRUE(W().Timer1->isActive());
        now = now.addSecs(65);
        W().Timer1_Timer();
        EXPECT_EQ(W().StatusBar1->Text(kPanelElapsed), QStringLiteral("00:01:05"))
            << "the clock counts from the state's arrival";
        EndConnection();
    });
}

class NetRecoveryTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        StartOnline(QStringLiteral("Alice"));
    }

    // Hosts, lets Bob join, starts a game the host begins (the first sample
    // game's fixed deal, whose toss is the host's) and plays one turn each: a
    // trail of the first card. Then script runs, on the host's turn.
    void HostAndPlay(ScriptedPeer& bob, const std::function<void()>& script)
    {
        HostAndJoin(bob, [&] {
            HostStartsTheFirstSampleGame(bob);
            ASSERT_EQ(gTurn, 1);
            ASSERT_EQ(bob.ReadLine(), "GS  21");
            ASSERT_TRUE(bob.ReadLine().startsWith("DK #"));
            ASSERT_EQ(bob.ReadLine(), "TR  2");
            bob.ReplyTo(Trail(1), "OK\n" + Trail(1) + "\n");
            HandBoxMouseDown(1, vbLeftButton);
            EndTurnClick();
            ASSERT_EQ(bob.ReadLine(), Trail(1));
            ASSERT_EQ(bob.ReadLine(), "OK");
            ASSERT_EQ(gTurn, 1);
            ASSERT_EQ(gTurnCount, 2);
            bob.ReplyTo("EG", "EG\n");
            bob.ReplyToPrefix("RC ", "RC\n");
            script();
            DialogScript::AnswerButton(vbYes);
            if (gTurn != 0)
                DialogScript::AnswerButton(vbNo);
            SetupInternet();
        });
    }

    // Reads the recovery as the remote receives it: the announcement, the
    // notice, the whole state (checked against the host's table with the
    // players swapped) and the completion. Returns the notice's text.
    static QString ReadRecovery(ScriptedPeer& bob)
    {
        EXPECT_EQ(bob.ReadLine(), "EG");
        const QByteArray notice = bob.ReadLine();
        const QByteArray state = bob.ReadLine();
        EXPECT_TRUE(state.startsWith("RC ")) << state.toStdString();
        RecoverPayload r;
        EXPECT_EQ(ReadRecoverPayload(QString::fromLatin1(state.mid(3)).trimmed(), r), QString());
        EXPECT_EQ(r.Turn, gTurn == 1 ? 2 : 1);
        for (int p = 1; p <= 2; ++p) {
            for (int s = 0; s <= 4; ++s)
                EXPECT_EQ(r.Hands[3 - p][s], gHands[p][s]) << p << s;
            EXPECT_EQ(r.CapturedCount[3 - p], gCapturedCount[p]);
            EXPECT_EQ(r.GameScore[3 - p], gGameScore[p]);
        }
        EXPECT_EQ(r.StockCount, gStockCount);
        for (int t = 1; t <= 12; ++t) {
            EXPECT_EQ(r.PileCount[t], gPileCount[t]) << t;
            for (int k = 0; k <= gPileCount[t]; ++k)
                EXPECT_EQ(r.Centre[t][k], gCenter[t][k]) << t << k;
        }
        EXPECT_EQ(bob.ReadLine(), "RS");
        EXPECT_EQ(gStateSynced, 0);
        return QString::fromLatin1(notice);
    }

    // Chooses saved game slot in the saved-games dialog, or cancels it (slot 0).
    static void AnswerSavedGames(int slot)
    {
        ModalScript::Act(QStringLiteral("frmSave"), [slot](Form& form) {
            auto& dialog = static_cast<FrmSave&>(form);
            if (slot == 0) {
                dialog.Command2_Click();
                return;
            }
            dialog.Text1_MouseDown(slot);
            dialog.Text1_Click(slot);
            dialog.cmdSave_Click();
        });
    }

    // Saves the game on the table to slot as the save command does.
    static void SaveTo(int slot, const QString& description)
    {
        GameToRecord();
        gGameRecord.Description = description.leftJustified(30, QLatin1Char(' '));
        PutGameRecord(slot);
        GetGameRecord(13);
        PutGameRecord(slot + 20);
    }
};

TEST_F(NetRecoveryTest, TheHostBacksUpToThePreviousTurnAndRestartsTheRound)
{
    ScriptedPeer bob;
    HostAndPlay(bob, [&] {
        ASSERT_EQ(gHands[1][1], 0) << "the first card was trailed";
        gRestoringTurn = -1;
        gSaveSlot = 12;
        NetRestartGame();
        EXPECT_EQ(ReadRecovery(bob), "SY  1#$-VERRANO: Host has backed up to the previous turn.");
        EXPECT_NE(gHands[1][1], 0) << "the card trailed is back in the hand";
        EXPECT_EQ(gTurn, 1);
        EXPECT_EQ(gRestoringTurn, 0);
        EXPECT_CARDS_CONSERVED();

        gNetRestart = -1;
        gSaveSlot = 13;
        NetRestartGame();
        EXPECT_EQ(ReadRecovery(bob), "SY  2#$-VERRANO: Host has restarted this game.");
        EXPECT_NE(gHands[1][1], 0);
        EXPECT_EQ(gStockCount, 40);
        EXPECT_EQ(gNetRestart, 0);
    });
}

TEST_F(NetRecoveryTest, TheHostSendsASavedGameSecureOrNotAndACancelSendsNothing)
{
    ScriptedPeer bob;
    HostAndPlay(bob, [&] {
        SaveTo(1, QStringLiteral("^^NET 12-17 Bob"));
        SaveTo(2, QStringLiteral("Our long game"));

        AnswerSavedGames(1);
        NetRestartGame();
        const QString secure = ReadRecovery(bob);
        EXPECT_EQ(secure.trimmed(), QStringLiteral("SY  1#$-VERRANO: This is a secure saved game, saved as: NET 12-17 Bob"));
        EXPECT_EQ(gNetRestore, 0);

        AnswerSavedGames(2);
        NetRestartGame();
        EXPECT_EQ(ReadRecovery(bob), "SY  2#$-VERRANO: This is NOT a secure saved game.");

        // Cancelled: nothing goes out before the next line this side sends.
        AnswerSavedGames(0);
        NetRestartGame();
        EXPECT_EQ(gStateSynced, 0);
        EXPECT_EQ(gDialogCancelled, 0);
        NetSend(QStringLiteral("OK"), 1);
        EXPECT_EQ(bob.ReadLine(), "OK");
    });
}

TEST_F(NetFlowTest, AWholeStateRefusedAtAnyPointOfTheDealLeavesATidyTableAndTheFirstCloseEndsTheProgram)
{
    // Carol's whole state holds her King of clubs in her hand and in the stock.
    RecoverPayload twice = WholeHostState();
    twice.Deck[0][1] = 13;
    const QByteArray badState = "EG\n" + StateLine(twice);
    enum class When { BeforeAnyGame, AnsweringTheDeck, BeforeTheDeal, OnceCardsAreDealt, OnThisSidesTurn };
    struct Case {
        const char* what;
        When when;
    };
    const Case cases[] = {
        {"before any game", When::BeforeAnyGame},
        {"as the answer to this side's deck", When::AnsweringTheDeck},
        {"in the pause before the first card is dealt", When::BeforeTheDeal},
        {"while the cards are dealt", When::OnceCardsAreDealt},
        {"on this side's turn", When::OnThisSidesTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetNetState();
        DialogScript::ClearAnswers();
        DialogScript::ClearLog();
        const QByteArray player = GetRecord(QStringLiteral("players.sav"), 1, 154);
        const QByteArray rounds = GetRecord(QStringLiteral("rounds.sav"), 1, 510);
        ScriptedPeer carol;
        JoinAsRemote(carol, [&] {
            DialogScript::AnswerButton(vbOK);   // the problem
            DialogScript::AnswerButton(vbOK);   // the connection ends
            DialogScript::AnswerButton(vbNo);   // a game on the table is not saved
            QTimer dealt;
            dealt.setInterval(1);
            QObject::connect(&dealt, &QTimer::timeout, [&] {
                if (W().picPlay(1)->isVisible()) {
                    dealt.stop();
                    carol.Send(badState);
                }
            });
            // The round's start has told who begins and waits before the deal:
            // the state is handled within that wait.
            QTimer tossed;
            tossed.setInterval(0);
            QObject::connect(&tossed, &QTimer::timeout, [&] {
                if (W().lblTurn->text().startsWith(QStringLiteral("It's ")) && gStockCount == 52) {
                    tossed.stop();
                    carol.Send(badState);
                    EXPECT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
                }
            });
            switch (c.when) {
            case When::BeforeAnyGame: carol.Send(badState); break;
            case When::AnsweringTheDeck:
                carol.ReplyTo("GS", DeckLine(2));
                carol.ReplyTo("DK", badState);
                StartGame(carol);
                break;
            case When::BeforeTheDeal:
                carol.ReplyTo("GS", DeckLine(2));
                tossed.start();
                StartGame(carol);
                break;
            case When::OnceCardsAreDealt:
                carol.ReplyTo("GS", DeckLine(2));
                dealt.start();
                StartGame(carol);
                break;
            case When::OnThisSidesTurn:
                carol.ReplyTo("GS", DeckLine(1));
                StartGame(carol);
                ASSERT_TRUE(Eventually([] { return gTurn == 1 && gBusy == 0; }));
                carol.Send(badState);
                break;
            }
            ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
            EXPECT_TRUE(carol.WaitClosed());
        });
        FlushDeletes();
        DialogScript::ClearAnswers();   // the save question comes only with cards in the hands
        const QStringList boxes = Boxes();
        ASSERT_GE(boxes.size(), 2);
        EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("GetNetCode: The game state holds card 13 in two places.")))
            << boxes[0].toStdString();
        EXPECT_EQ(boxes[1], QStringLiteral("Verrano|Dealer has terminated game."));
        EXPECT_LE(boxes.size(), 3) << boxes.join(QLatin1Char('\n')).toStdString();
        // Nothing goes on as a game of its own: no card is left on the table,
        // no round is scored, and the player's files are as they were.
        EXPECT_EQ(LeftOnTheTable(), "");
        EXPECT_EQ(W().lblMessage->text(), QStringLiteral("Select NEW from the Game Menu to start a new game."));
        EXPECT_TRUE(W().lblMatch->isHidden());
        EXPECT_FALSE(frmScoreDisplay.IsLoaded() && frmScoreDisplay->isVisible());
        EXPECT_EQ(gRoundsPlayed, 0);
        EXPECT_EQ(gTurn, 0);
        EXPECT_EQ(gBusy, 0);
        EXPECT_EQ(GetRecord(QStringLiteral("players.sav"), 1, 154), player);
        EXPECT_EQ(GetRecord(QStringLiteral("rounds.sav"), 1, 510), rounds);
        // The first close request ends the program.
        EXPECT_TRUE(CloseProgram());
        EXPECT_FALSE(frmVorano.IsLoaded());
        ResetGameState();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
    }
}
