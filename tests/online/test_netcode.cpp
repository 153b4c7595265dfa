// The decoder over the shared fields, the repeated-line rule and the host's
// and the remote's reactions to each line, in the real program.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Wait.h"
#include "platform/Dialogs.h"
#include "tests/online/NetFixture.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The name is padded with trailing blanks. It stands before the caret in an IP line and after it
// in an NM line.
const QString kR19 = QStringLiteral("Verrano            ");

// Puts the shared fields in the state of a running connection without any socket. Role 1 is the
// host and 0 the remote. gPeerNamed is set because a joined but unnamed peer may send its name
// first and nothing like MP before it.
void Joined(int role)
{
    gNetRole = role;
    gNetGame = kNetJoined;
    gPeerNamed = -1;
}

// Decodes one line as it arrives, with its LF.
int Decode(const QString& line)
{
    // GetNetCode takes the inbox by reference and removes what it has read, so the line needs a
    // variable of its own. The inbox must end up empty even when the line is refused with
    // kCodeNone.
    QString inbox = line + QLatin1Char('\n');
    const int code = GetNetCode(inbox);
    EXPECT_TRUE(inbox.isEmpty());
    return code;
}

// Hands a line to the protocol handler as the socket layer does.
void Receive(int socket, const QString& line)
{
    // The line replaces whatever the socket's buffer held, so a partial line left by an earlier
    // step does not run into this one. Unlike Decode, GetMessage also reacts to the code.
    gRecvLine[socket] = line + QLatin1Char('\n');
    GetMessage(socket);
}

} // namespace

// These tests call the decoder alone: each sets the role, the connection state and any cards it
// needs by hand. All of that lives in globals, so both resets run before every test.
class NetDecodeTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        ResetGameState();
        ResetNetState();
    }
};

// The version after the caret, " 3. 0. 0", is kept as the two characters "30". The second join
// line carries a different version, so an overwrite would show in gOpponentVersion.
TEST_F(NetDecodeTest, TheHostCountsTheRemoteThatJoinsAndKeepsItsVersion)
{
    gNetRole = kNetHost;
    gNetGame = kNetConnecting;
    EXPECT_EQ(Decode(QStringLiteral("IP ") + kR19 + QStringLiteral("^ 3. 0. 0")), kCodeIP);
    EXPECT_EQ(gNetGame, 1);
    EXPECT_EQ(gPeerVersion, QStringLiteral("30"));
    EXPECT_EQ(gOpponentVersion, QStringLiteral("30"));

    // Once joined, another join line is out of turn: nothing changes.
    EXPECT_EQ(Decode(QStringLiteral("IP ") + kR19 + QStringLiteral("^ 2. 1. 0")), kCodeNone);
    EXPECT_EQ(gNetGame, 1);
    EXPECT_EQ(gOpponentVersion, QStringLiteral("30"));
}

// The code comes back in either role, but only the remote stores the number. For the host
// gNetNumber is first set to 7, a value neither line carries, so storing 21 or 25 would be
// noticed.
TEST_F(NetDecodeTest, GamePointsReachOnlyTheRemote)
{
    Joined(0);
    EXPECT_EQ(Decode(QStringLiteral("GS  21")), kCodeGS);
    EXPECT_EQ(gNetNumber, 21);
    EXPECT_EQ(Decode(QStringLiteral("MP # 25")), kCodeMP);
    EXPECT_EQ(gNetNumber, 25);

    Joined(1);
    gNetNumber = 7;
    {
        // The host takes a GS only as the answer its game start waits for.
        const AnswerAwaited answer(kCodeGS);
        EXPECT_EQ(Decode(QStringLiteral("GS  21")), kCodeGS);
    }
    EXPECT_EQ(Decode(QStringLiteral("MP # 25")), kCodeMP);
    EXPECT_EQ(gNetNumber, 7);
}

// The fields are the game points, the rounds played, then the sender's score and history followed
// by the receiver's. The sender is player 2 on this side, so 10 and 2 go to index 2, and 8 and 1
// to index 1. A resumed match also counts as not over.
TEST_F(NetDecodeTest, AResumeLineBringsTheMatchBackWithThePlayersSwapped)
{
    Joined(0);
    EXPECT_EQ(Decode(QStringLiteral("GS # 25# 3# 10# 2# 8# 1#")), kCodeGS);
    EXPECT_EQ(gNetNumber, 25);
    EXPECT_EQ(gRoundsPlayed, 3);
    EXPECT_EQ(gGameScore[2], 10);
    EXPECT_EQ(gRoundHistory[2][0], 2);
    EXPECT_EQ(gGameScore[1], 8);
    EXPECT_EQ(gRoundHistory[1][0], 1);
    EXPECT_EQ(gGameOver, 0);
}

// The decoder checks a move against the table before it accepts it, so the hand and the pile must
// be set up first. Cards 20, 7 and 33 are the sevens of diamonds, clubs and hearts: the move
// builds sevens with hand place 3 while place 1 still holds a seven to take them with.
TEST_F(NetDecodeTest, AMoveLineFillsTheMoveAndABareOneIsRefused)
{
    Joined(0);
    // The other player, to move, holds two sevens; a seven lies on table place 2.
    gTurn = 2;
    gRoundOver = 0;
    gHands[2][1] = 20;
    gHands[2][3] = 7;
    gCenter[2][0] = 7;
    gCenter[2][1] = 33;
    gPileCount[2] = 1;
    // The first three numbers are the kind of move, the hand place and the build value; the twelve
    // after them belong to table places 1 to 12. Here the fourth number is 0 for place 1 and the
    // fifth is 7 for place 2.
    EXPECT_EQ(Decode(QStringLiteral("PC #2#3#7#0#7#0#0#0#0#0#0#0#0#0#0#")), kCodePC);
    EXPECT_EQ(gNetMove.Kind, 2);
    EXPECT_EQ(gNetMove.Card, 3);
    EXPECT_EQ(gNetMove.Build, 7);
    EXPECT_EQ(gNetMove.Table[2], 7);
    EXPECT_EQ(gNetMove.Table[1], 0);
    // A move line without its move would replay whatever move came before.
    DialogScript::AnswerButton(vbOK);
    EXPECT_EQ(Decode(QStringLiteral("PC")), kCodeNone);
    EXPECT_EQ(gNetLineBroken, -1);
    EXPECT_EQ(gNetMove.Kind, 2);
    EXPECT_EQ(gNetMove.Table[2], 7);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Here's the problem:\r\nError  5\r\nUnanticipated error in "
                                                            "GetNetCode: The move line carries no move."));
    ClearMoveCode();
    EXPECT_EQ(gNetMove.Kind, 0);
    EXPECT_EQ(gNetMove.Table[2], 0);
}

TEST_F(NetDecodeTest, OnlyTheFirstLineOfAnInboxIsDecodedAndTheRestIsDropped)
{
    Joined(0);
    // The MP line behind the first LF is lost, not queued: gNetNumber becomes 2 and never 30. A
    // caller that must not lose lines has to hand them over one at a time.
    QString inbox = QStringLiteral("TR  2\nMP # 30\n");
    EXPECT_EQ(GetNetCode(inbox), kCodeTR);
    EXPECT_EQ(gNetNumber, 2);
    EXPECT_TRUE(inbox.isEmpty());

    gNetCode = kCodeOK;
    // Without an LF there is no whole line yet. The call returns 0, leaves the text in place so
    // the rest can be added to it, and keeps the earlier gNetCode.
    QString partial = QStringLiteral("MP # 3");
    EXPECT_EQ(GetNetCode(partial), 0);
    EXPECT_EQ(partial, QStringLiteral("MP # 3"));
    EXPECT_EQ(gNetCode, kCodeOK);
}

// Only players 1 and 2 can begin, so 9 is refused before gNetNumber is touched. The box opens
// inside the decoder, which is why its answer is queued before the line is decoded.
TEST_F(NetDecodeTest, ABrokenLineIsReportedAndChangesNothing)
{
    Joined(0);
    gNetNumber = 2;
    DialogScript::AnswerButton(vbOK);
    EXPECT_EQ(Decode(QStringLiteral("TR  9")), kCodeNone);
    EXPECT_EQ(gNetNumber, 2);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    const ShownDialog& box = DialogScript::Log()[0];
    EXPECT_EQ(box.style, vbExclamation);
    EXPECT_EQ(box.prompt, QStringLiteral("Here's the problem:\r\nError  5\r\nUnanticipated error in GetNetCode: "
                                         "Player 9 cannot play first."));
}

TEST_F(NetDecodeTest, LinesOutOfTurnDecodeToNoCode)
{
    // Connecting: nothing but the join and the end is taken.
    gNetRole = kNetRemote;
    gNetGame = kNetConnecting;
    gGamePoints = 21;
    EXPECT_EQ(Decode(QStringLiteral("GS  25")), kCodeNone);
    EXPECT_EQ(Decode(QStringLiteral("NM Carol^") + kR19), kCodeNone);
    EXPECT_EQ(Decode(QStringLiteral("GO")), kCodeGO);
    // Joined but not yet named: the name comes first.
    gNetGame = kNetJoined;
    EXPECT_EQ(Decode(QStringLiteral("MP # 30")), kCodeNone);
    EXPECT_EQ(Decode(QStringLiteral("NM Carol^") + kR19), kCodeNM);
    // Named: a second name is out of turn.
    gPeerNamed = -1;
    // The decoder does not set gPeerNamed in this test; it is set by hand above. A refused name
    // must also leave gNetText alone, so it still reads Carol.
    EXPECT_EQ(Decode(QStringLiteral("NM Mallory^") + kR19), kCodeNone);
    EXPECT_EQ(gNetText, QStringLiteral("Carol"));
}

// Reading past the last number gives 0 twice, and the fifth call starts again at the front with 5.
// Zero is therefore no lasting end mark, and a caller has to count its own reads.
TEST_F(NetDecodeTest, TheDeckReaderRunsPastItsEndToZero)
{
    gDealText = QStringLiteral("# 5# 9#");
    gDealParsePos = 0;
    EXPECT_EQ(NextDealNumber(), 5);
    EXPECT_EQ(NextDealNumber(), 9);
    EXPECT_EQ(NextDealNumber(), 0);
    EXPECT_EQ(NextDealNumber(), 0);
    EXPECT_EQ(NextDealNumber(), 5);
}

// Here lines go through GetMessage, so the reactions reach the loaded game and chat windows. No
// peer is connected: the tests set the role and state themselves and place each line in a socket's
// buffer.
class NetReactionTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        StartOnline(QStringLiteral("Alice"));
    }
    FrmVorano& W() { return *frmVorano; }
};

TEST_F(NetReactionTest, TheHostGreetsTheRemoteByName)
{
    // Joined is not used here because it marks the peer as named, and the NM line would then be
    // refused as a second name.
    gNetRole = kNetHost;
    gNetGame = kNetJoined;
    gGameOver = -1;
    frmChat->Text1->SetText(QStringLiteral("HOST IP ADDRESS:"));
    Receive(1, QStringLiteral("NM Bob"));
    EXPECT_EQ(gOpponentName, QStringLiteral("Bob"));
    EXPECT_EQ(gPeerSlots[1].Name, QStringLiteral("Bob"));
    EXPECT_EQ(W().lblTurn->text(), QStringLiteral("Bob has joined the game."));
    EXPECT_EQ(frmChat->Text1->Text(), QStringLiteral("HOST IP ADDRESS:\r\nVERRANO: Bob has joined the game."));
    EXPECT_TRUE(frmChat->Command1->isEnabled());
    // The notice plays with the sound effects off too.
    EXPECT_TRUE(heard_.contains(QStringLiteral("~108.tmp")));
    EXPECT_TRUE(W().StatusMsg->isVisible());
    EXPECT_EQ(W().StatusMsg->text(),
              QStringLiteral("Press F2 or choose New Game from the Internet Menu to start the game."));
}

// gGameOver alone changes the wording: 0 offers New Round, while -1 in the greeting test above
// offers New Game.
TEST_F(NetReactionTest, TheStartPromptOffersTheNextRoundOfAGameInProgress)
{
    gGameOver = 0;
    ShowNetStartPrompt();
    EXPECT_EQ(W().StatusMsg->text(),
              QStringLiteral("Press F2 or choose New Round from the Internet Menu to start the game."));
}

TEST_F(NetReactionTest, TheRemoteIsToldItsHost)
{
    gNetRole = kNetRemote;
    gNetGame = kNetJoined;
    // The earlier text is there to show that the remote's chat starts afresh with its greeting,
    // whereas the host's greeting is added below what the box already holds.
    frmChat->Text1->SetText(QStringLiteral("something earlier"));
    Receive(0, QStringLiteral("NM Carol^") + kR19);
    EXPECT_EQ(gOpponentName, QStringLiteral("Carol"));
    EXPECT_EQ(gHostName, QStringLiteral("Carol"));
    EXPECT_EQ(W().lblTurn->text(), QStringLiteral("You are connected to Host: Carol"));
    EXPECT_EQ(frmChat->Text1->Text(), QStringLiteral("VERRANO: You are connected to Host: Carol"));
    EXPECT_TRUE(frmChat->Command1->isEnabled());
}

TEST_F(NetReactionTest, TheHostsNewGameClearsTheRemotesTableAndOffersTheDeal)
{
    Joined(0);
    gGamePoints = 21;
    Receive(0, QStringLiteral("GS  25"));
    EXPECT_EQ(gGamePoints, 25);
    EXPECT_TRUE(W().cmdDeal->isVisible());
    EXPECT_EQ(W().StatusMsg->text(), QStringLiteral("HOST began a NEW game/round!\nClick the DEAL button to begin."));
    EXPECT_EQ(W().lblMessage->text(), QStringLiteral("Click the DEAL button to begin:"));
    EXPECT_EQ(W().lblTurn->text(), QStringLiteral("HOST began a NEW game/round!"));
    EXPECT_TRUE(frmChat->Text1->Text().endsWith(QStringLiteral("\r\nVERRANO: Host began a NEW game/round.")));

    // Game points 0 leave the points as they are.
    Receive(0, QStringLiteral("OK"));
    // The OK line before this one makes GS a new code again. Without it this GS would count as a
    // repeat and get no reaction, and the check below would pass without testing the 0.
    Receive(0, QStringLiteral("GS  0"));
    EXPECT_EQ(gGamePoints, 25);
}

TEST_F(NetReactionTest, TwoPointLinesInARowKeepTheFirst)
{
    Joined(0);
    Receive(0, QStringLiteral("MP # 25"));
    EXPECT_EQ(gGamePoints, 25);
    // This line is decoded, but its code equals the socket's last one, so the reaction that copies
    // the number to gGamePoints does not run and 25 stays.
    Receive(0, QStringLiteral("MP # 30"));
    EXPECT_EQ(gGamePoints, 25);

    // The host never takes the remote's points.
    Joined(1);
    gGamePoints = 21;
    Receive(1, QStringLiteral("MP # 40"));
    EXPECT_EQ(gGamePoints, 21);
}

TEST_F(NetReactionTest, TheRemoteTakesWhoPlaysFirst)
{
    Joined(0);
    // The number is already in the receiver's count: 1 is this side's own player and goes to gTurn
    // unchanged. The first player named in a deck line, by contrast, has to be mirrored.
    Receive(0, QStringLiteral("TR  1"));
    EXPECT_EQ(gTurn, 1);
    EXPECT_TRUE(W().Label9(0)->isHidden());
}

// gTurn decides which box appears. With 0 there is no round to lose and the player is told that
// Bob quit; with 1 a round is running, and the offer to save it comes instead. Both ways must end
// in the same cleared state.
TEST_F(NetReactionTest, TheHostSeesItsOpponentQuit)
{
    struct Case {
        int turn;
        bool box;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        Joined(1);
        gOpponentName = QStringLiteral("Bob");
        gPeerSlots[1] = PeerSlot{QStringLiteral("Bob"), 1, 7, QString()};
        gTurn = c.turn;
        DialogScript::ClearLog();
        if (c.box)
            DialogScript::AnswerButton(vbOK);
        else
            DialogScript::AnswerButton(vbNo);   // the lost connection's offer to save the running game
        Receive(1, QStringLiteral("GO"));
        EXPECT_EQ(Boxes(), c.box ? QStringList{QStringLiteral("Verrano|Bob quit the game.")}
                                 : QStringList{QStringLiteral("Save Game|The online connection with your opponent has "
                                                              "been terminated.\r\n\r\n Would you like to save "
                                                              "this game?")})
            << "turn " << c.turn;
        EXPECT_EQ(gNetGame, 0);
        EXPECT_EQ(gNetRole, 0);
        EXPECT_EQ(gNetEventDone, -1);
        EXPECT_TRUE(gPeerSlots[1].Name.isEmpty());
        EXPECT_EQ(gPeerSlots[1].State, 0);
        // A quit is never remembered as the last code.
        EXPECT_NE(gLastNetCode[1], kCodeGO);
        EXPECT_EQ(W().lblMessage->text(), QStringLiteral("Select NEW from the Game Menu to start a new game."));
        // Pending deletions are finished here so that the next case does not start with leftovers
        // of the connection just ended.
        FlushDeletes();
    }
}

TEST_F(NetReactionTest, TheRemoteSeesTheDealerEndTheGame)
{
    Joined(0);
    DialogScript::AnswerButton(vbOK);
    Receive(0, QStringLiteral("GO"));
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Dealer has terminated game."));
    EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
    // The remote does keep GO as the socket's last code, unlike the host in the test above.
    EXPECT_EQ(gLastNetCode[0], kCodeGO);
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gHostName, QStringLiteral("Verrano"));
    EXPECT_FALSE(frmChat.IsLoaded());
}

// The second call starts from what the first one left, with pending deletions already carried out.
// It must not fail on a connection that has ended, and the final checks must hold after it.
TEST_F(NetReactionTest, TheCleanUpRunsTwiceWithoutHarm)
{
    Joined(1);
    frmChat->NetCleanUp();
    FlushDeletes();
    frmChat->NetCleanUp();
    FlushDeletes();
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gGameOver, -1);
    EXPECT_EQ(gRoundOver, -1);
    EXPECT_EQ(W().lblMessage->text(), QStringLiteral("Select NEW from the Game Menu to start a new game."));
    EXPECT_TRUE(W().imgLogo->isVisible());
    EXPECT_FALSE(frmChat.IsLoaded());
}

TEST_F(NetReactionTest, ARepeatedCodeOnTheSameSocketGetsNoReaction)
{
    Joined(1);
    const AnswerAwaited answer(kCodeGS);   // the host's game start waits for the remote's GS
    Receive(1, QStringLiteral("GS"));
    EXPECT_EQ(gNetEventDone, -1);
    // A reaction to GS sets this flag to -1. Clearing it by hand shows whether the next line was
    // reacted to: the repeated GS leaves it at 0, and the GS that follows an OK sets it again.
    gNetEventDone = 0;
    Receive(1, QStringLiteral("GS"));
    EXPECT_EQ(gNetCode, kCodeGS);   // decoded, so a waiting step still sees it
    EXPECT_EQ(gNetEventDone, 0);    // but not reacted to
    Receive(1, QStringLiteral("OK"));
    Receive(1, QStringLiteral("GS"));
    EXPECT_EQ(gNetEventDone, -1);

    // Two OK lines in a row: the second is decoded but not reacted to.
    Receive(1, QStringLiteral("OK"));
    EXPECT_EQ(gLastNetCode[1], kCodeOK);
    Receive(1, QStringLiteral("OK"));
    EXPECT_EQ(gNetCode, kCodeOK);

    // A call that finds no whole line keeps the code and is a repeat too.
    gNetEventDone = 0;
    Receive(1, QStringLiteral("GS"));
    gNetEventDone = 0;
    gRecvLine[1] = QStringLiteral("G");
    GetMessage(1);
    EXPECT_EQ(gNetEventDone, 0);
    EXPECT_EQ(gRecvLine[1], QStringLiteral("G"));
}

TEST_F(NetReactionTest, AMoveEndsTheWait)
{
    Joined(1);
    // The opponent, to move, trails the card in its first hand place.
    gTurn = 2;
    gRoundOver = 0;
    // The move line below is kind 3, a trail, from hand place 1. That place must hold a card, or
    // the decoder would refuse the line and the wait would not end.
    gHands[2][1] = 5;
    gNetEventDone = 0;
    Receive(1, QStringLiteral("PC #3#1#0#0#0#0#0#0#0#0#0#0#0#0#0#"));
    EXPECT_EQ(gNetEventDone, -1);
    EXPECT_EQ(gLastNetCode[1], kCodePC);
    EXPECT_EQ(gLastNetSocket, 1);
}

TEST_F(NetReactionTest, EachSocketErrorIsReportedAndEndsTheConnection)
{
    // The boxes are listed in the order they appear. roleAfter is what gNetRole holds once the
    // connection has ended, and it is not always 0: error 10048 leaves the host's role at 1, and
    // 10061 leaves 9 in either role.
    struct Case {
        int number;
        int role;
        QStringList boxes;
        int roleAfter;
    };
    const QString restart = QStringLiteral("Verrano|Restart Verrano to connect correctly.\r\nError  10061\r\nConnection refused");
    const Case cases[] = {
        {10061, 0,
         {QStringLiteral("Verrano|The HOST is not listening!\r\nHOST must obtain IP ADDRESS first and have started "
                         "their Connection.\r\nCheck that you have the correct IP ADDRESS from the HOST.\r\n"),
          restart},
         9},
        {10061, 1,
         {QStringLiteral("Verrano|If you are acting as the HOST, your Firewall may be blocking the game.\r\nChange "
                         "your Firewall settings to allow Verrano to act as a server.\r\n"),
          restart},
         9},
        {10048, 1,
         {QStringLiteral("Verrano|Resetting the Local Port!\r\nError  10048\r\nAddress in use\r\n(No problem, just do "
                         "the Verrano connection again.)")},
         1},
        {10054, 0,
         {QStringLiteral("Verrano|Here's the problem:\r\nError  10054\r\nConnection reset by the other side"),
          QStringLiteral("Verrano|That means somebody got bumped off line.\r\nAnd GRELL had absolutely nothing to "
                         "do with it!")},
         0},
        {10060, 0, {QStringLiteral("Verrano|Here's the problem:\r\nError  10060\r\nConnection timed out")}, 0},
    };
    for (const Case& c : cases) {
        Joined(c.role);
        // A status message is put up first so that the later check proves the error took it down.
        W().ShowStatusMsg(QStringLiteral("Waiting for Host confirmation..."));
        DialogScript::ClearLog();
        // One OK is queued for each expected box, because error 10061 shows two and 10060 only
        // one.
        for (int i = 0; i < c.boxes.size(); ++i)
            DialogScript::AnswerButton(vbOK);
        frmChat->Winsock1_Error(0, c.number, SocketErrorDescription(c.number));
        EXPECT_EQ(Boxes(), c.boxes) << c.number;
        EXPECT_EQ(gNetGame, 0) << c.number;
        EXPECT_EQ(gNetRole, c.roleAfter) << c.number;
        EXPECT_FALSE(W().StatusMsg->isVisible()) << c.number;
        EXPECT_FALSE(frmChat.IsLoaded()) << c.number;
        FlushDeletes();
    }
}

TEST_F(NetReactionTest, AnErrorOfACallerBeingTurnedAwayIsNotTheGames)
{
    Joined(1);
    // The guarded pointer follows the socket object after its place in Winsock1 is freed, since
    // the object itself outlives RefuseConnection for a while.
    const QPointer<Winsock> caller(frmChat->LoadSocket(2));
    gSocketCount = 2;
    RefuseConnection(2);
    // Its place is free at once, and whatever it does meanwhile is not heard.
    EXPECT_FALSE(frmChat->Winsock1.Exists(2));
    EXPECT_EQ(gSocketCount, 1);
    ASSERT_FALSE(caller.isNull());
    // On the game's own connection this error shows two boxes and ends the game, as the table
    // above has it. From a refused caller neither signal may open a box or change gNetGame.
    emit caller->Error(10054, SocketErrorDescription(10054));
    emit caller->DataArrival(3);
    EXPECT_TRUE(DialogScript::Log().empty());
    EXPECT_EQ(gNetGame, 1);
    // The socket is deleted from the event loop, perhaps only after several passes. The loop stops
    // once the pointer is null, and the limit of ten keeps a socket that is never deleted from
    // hanging the test.
    for (int pass = 0; pass < 10 && !caller.isNull(); ++pass) {
        DoEvents();
        FlushDeletes();
    }
    EXPECT_TRUE(caller.isNull()) << "the caller's connection goes once it is turned away";
}

TEST_F(NetReactionTest, TheChatWindowsCloseBoxAsksBeforeTheConnectionEnds)
{
    Joined(1);
    frmChat->Show();
    DialogScript::AnswerButton(vbNo);
    frmChat->close();
    // The wait lets the question be answered after close has returned. Only then do the checks
    // that No kept both the window and the connection mean anything.
    ASSERT_TRUE(Eventually([] { return DialogScript::Pending() == 0; }));
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("TERMINATE Verrano Connection|Do you want to end this Verrano "
                                                  "Online Game?")});
    EXPECT_TRUE(frmChat.IsLoaded());
    EXPECT_EQ(gNetGame, 1);

    // Offline it simply closes.
    gNetGame = kNetOffline;
    // No answer is queued, because offline there is nothing to ask. The window has to be gone as
    // soon as close returns, so this check does not wait.
    frmChat->close();
    EXPECT_FALSE(frmChat.IsLoaded());
}
