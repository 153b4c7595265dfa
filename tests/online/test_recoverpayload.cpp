// The whole-state message the host re-sends: its text, how the remote reads
// it (players mirrored), and every way a received one can be unsound.

#include "online/RecoverPayload.h"

#include <gtest/gtest.h>

namespace {

// A small position of the host: the Ace and the two of clubs left in the
// stock, the King and seven of clubs in the host's hand, a four of clubs and
// the Queen of diamonds in the remote's, the two of spades and the Ace of
// spades captured by the host, and a build of 9 (three of clubs and six of
// diamonds) on table place 4 owned by the remote.
RecoverPayload HostPosition()
{
    RecoverPayload p;
    p.Turn = 1;
    p.PlayerCount = 2;
    p.FirstPlayer = 2;
    p.LastCapturer = 0;
    p.PlayNumber = 3;
    p.RoundsPlayed = 1;
    p.GamePoints = 21;
    p.GameScore[1] = 5;
    p.RoundsWon[1] = 1;
    p.RoundPoints[1][2] = 1;
    p.RoundPoints[1][6] = 2;
    p.GameScore[2] = 3;
    p.Hands[1][1] = 13;
    p.Hands[1][3] = 7;
    p.Hands[2][0] = 4;
    p.Hands[2][2] = 4;
    p.Hands[2][3] = 25;
    p.StockCount = 2;
    p.Deck[1] = 1;
    p.Deck[2] = 2;
    p.CapturedCount[1] = 2;
    p.Captured[1][1] = 41;
    p.Captured[1][2] = 40;
    p.PileCount[4] = 2;
    p.BuildKind[4] = 1;
    p.Center[4][0] = 9;
    p.Center[4][1] = 3;
    p.Center[4][2] = 19;
    return p;
}

// The text written out by hand, row by row, each value with its blank and "#".
const QString kHostText = QStringLiteral(
    " 1# 2# 2# 0# 3# 1# 21#"                    // turn, players, first player, last capturer, play, rounds, points
    " 5# 1# 0# 0# 1# 0# 0# 0# 2#"               // host's player: score, rounds won, round points 0..6
    " 3# 0# 0# 0# 0# 0# 0# 0# 0#"               // the other player
    " 0# 13# 0# 7# 0#"                          // host's hand with its build position first
    " 4# 0# 4# 25# 0#"                          // the other hand
    " 2# 1# 2#"                                 // the stock
    " 2# 41# 40#"                               // host's captured cards
    " 0#"                                       // the other player's
    " 0# 0# 0# 0# 0# 0# 2# 1# 9# 3# 19#"        // table places 1..4
    " 0# 0# 0# 0# 0# 0# 0# 0# 0# 0# 0# 0# 0# 0# 0# 0#");   // places 5..12

} // namespace

TEST(RecoverPayloadTest, TheHostWritesEveryValueWithItsBlankAndHash)
{
    EXPECT_EQ(RecoverPayloadText(HostPosition()), kHostText);
}

TEST(RecoverPayloadTest, TheRemoteReadsItWithThePlayersSwapped)
{
    // The RC line's payload reaches the reader trimmed: its first blank is gone.
    RecoverPayload r;
    ASSERT_EQ(ReadRecoverPayload(kHostText.trimmed(), r), QString());
    EXPECT_EQ(r.Turn, 2);
    EXPECT_EQ(r.FirstPlayer, 1);
    EXPECT_EQ(r.LastCapturer, 1);   // nobody has captured: 0 arrives as 1
    EXPECT_EQ(r.PlayNumber, 3);
    EXPECT_EQ(r.RoundsPlayed, 1);
    EXPECT_EQ(r.GamePoints, 21);
    EXPECT_EQ(r.GameScore[2], 5);
    EXPECT_EQ(r.RoundsWon[2], 1);
    EXPECT_EQ(r.RoundPoints[2][6], 2);
    EXPECT_EQ(r.GameScore[1], 3);
    EXPECT_EQ(r.Hands[2][1], 13);
    EXPECT_EQ(r.Hands[2][3], 7);
    EXPECT_EQ(r.Hands[1][0], 4);
    EXPECT_EQ(r.Hands[1][3], 25);
    EXPECT_EQ(r.StockCount, 2);
    EXPECT_EQ(r.Deck[2], 2);
    EXPECT_EQ(r.CapturedCount[2], 2);
    EXPECT_EQ(r.Captured[2][1], 41);
    EXPECT_EQ(r.CapturedCount[1], 0);
    EXPECT_EQ(r.PileCount[4], 2);
    EXPECT_EQ(r.BuildKind[4], 1);
    EXPECT_EQ(r.Center[4][0], 9);
    EXPECT_EQ(r.Center[4][2], 19);
    EXPECT_EQ(r.PileCount[3], 0);
}

TEST(RecoverPayloadTest, AnUnsoundStateIsRefusedWithItsReason)
{
    const auto replaced = [](const QString& from, const QString& to) {
        QString text = kHostText;
        text.replace(text.indexOf(from), from.size(), to);
        return text.trimmed();
    };
    struct Case {
        QString text;
        QString problem;
    };
    const Case cases[] = {
        {replaced(QStringLiteral(" 2# 1# 2# 2# 41#"), QStringLiteral(" 60# 1# 2# 2# 41#")),
         QStringLiteral("The game state's stock count of 60 is out of range.")},
        {replaced(QStringLiteral(" 2# 1# 9# 3# 19#"), QStringLiteral(" 11# 1# 9# 3# 19#")),
         QStringLiteral("The game state's pile count of 11 is out of range.")},
        {replaced(QStringLiteral(" 2# 41# 40#"), QStringLiteral(" 2# 41# 1#")),
         QStringLiteral("The game state holds card 1 twice.")},
        {replaced(QStringLiteral(" 4# 0# 4# 25# 0#"), QStringLiteral(" 4# 0# 13# 25# 0#")),
         QStringLiteral("The game state holds card 13 twice.")},
        {replaced(QStringLiteral(" 3# 19#"), QStringLiteral(" 3# 53#")),
         QStringLiteral("The game state's table card of 53 is out of range.")},
        {replaced(QStringLiteral("1# 2# 2#"), QStringLiteral("1# 3# 2#")),
         QStringLiteral("The game state's player count of 3 is out of range.")},
        {replaced(QStringLiteral(" 3# 1# 21#"), QStringLiteral(" 3# 1# x#")),
         QStringLiteral("The game state holds no number for its game points.")},
        {kHostText.trimmed() + QStringLiteral(" 7#"), QStringLiteral("The game state holds more values than a game has.")},
        {kHostText.trimmed().chopped(3), QStringLiteral("The game state ends before its pile kind.")},
        {kHostText.trimmed() + QStringLiteral(" 7"), QStringLiteral("The game state does not end with its last value.")},
        {QString(), QStringLiteral("The game state ends before its turn.")},
    };
    for (const Case& c : cases) {
        RecoverPayload out;
        out.Turn = 77;
        EXPECT_EQ(ReadRecoverPayload(c.text, out), c.problem) << c.text.toStdString();
        EXPECT_EQ(out.Turn, 77) << "a refused state is not handed out";
    }
}
