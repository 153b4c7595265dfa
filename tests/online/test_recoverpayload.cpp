// The whole-state message the host re-sends: its text, how the remote reads
// it (players mirrored), and every way a received one can be unsound.

#include "online/RecoverPayload.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A position of the host at play 3 of a round its opponent began, with the
// host to move: the King and seven of clubs in the host's hand, the nine of
// diamonds in the remote's; a build of 9 (three of clubs and six of diamonds)
// on table place 4 owned by the remote and the Queen of clubs on place 7; the
// Ace, two, five, six, eight, nine, ten and Jack of clubs left in the stock;
// the two and Ace of spades and the Ace to five of diamonds captured by the
// host, and every other card by the remote.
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
    p.Hands[2][2] = 22;
    const int stock[] = {1, 2, 5, 6, 8, 9, 10, 11};
    for (const int card : stock)
        p.Deck[++p.StockCount] = card;
    const int hosts[] = {41, 40, 14, 15, 16, 17, 18};
    for (const int card : hosts)
        p.Captured[1][++p.CapturedCount[1]] = card;
    p.PileCount[4] = 2;
    p.BuildKind[4] = 1;
    p.Center[4][0] = 9;
    p.Center[4][1] = 3;
    p.Center[4][2] = 19;
    p.PileCount[7] = 1;
    p.Center[7][0] = 12;
    p.Center[7][1] = 12;
    const int placed[] = {13, 7, 22, 3, 19, 12, 1, 2, 5, 6, 8, 9, 10, 11, 41, 40, 14, 15, 16, 17, 18};
    for (int card = 1; card <= 52; ++card)
        if (std::find(std::begin(placed), std::end(placed), card) == std::end(placed))
            p.Captured[2][++p.CapturedCount[2]] = card;
    return p;
}

// The text written out by hand, row by row, each value with its blank and "#".
const QString kHostText = QStringLiteral(
    " 1# 2# 2# 0# 3# 1# 21#"                    // turn, players, first player, last capturer, play, rounds, points
    " 5# 1# 0# 0# 1# 0# 0# 0# 2#"               // host's player: score, rounds won, round points 0..6
    " 3# 0# 0# 0# 0# 0# 0# 0# 0#"               // the other player
    " 0# 13# 0# 7# 0#"                          // host's hand with its build position first
    " 4# 0# 22# 0# 0#"                          // the other hand
    " 8# 1# 2# 5# 6# 8# 9# 10# 11#"             // the stock
    " 7# 41# 40# 14# 15# 16# 17# 18#"           // host's captured cards
    " 31# 4# 20# 21# 23# 24# 25# 26# 27# 28# 29# 30# 31# 32# 33# 34# 35# 36# 37# 38# 39#"
    " 42# 43# 44# 45# 46# 47# 48# 49# 50# 51# 52#"   // the other player's
    " 0# 0# 0# 0# 0# 0# 2# 1# 9# 3# 19#"        // table places 1..4
    " 0# 0# 0# 0# 1# 0# 12# 12#"                // places 5..7
    " 0# 0# 0# 0# 0# 0# 0# 0# 0# 0#");          // places 8..12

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
    EXPECT_EQ(r.Hands[1][2], 22);
    EXPECT_EQ(r.StockCount, 8);
    EXPECT_EQ(r.Deck[2], 2);
    EXPECT_EQ(r.Deck[8], 11);
    EXPECT_EQ(r.CapturedCount[2], 7);
    EXPECT_EQ(r.Captured[2][1], 41);
    EXPECT_EQ(r.CapturedCount[1], 31);
    EXPECT_EQ(r.Captured[1][31], 52);
    EXPECT_EQ(r.PileCount[4], 2);
    EXPECT_EQ(r.BuildKind[4], 1);
    EXPECT_EQ(r.Center[4][0], 9);
    EXPECT_EQ(r.Center[4][2], 19);
    EXPECT_EQ(r.Center[7][1], 12);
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
    // Each case names what an independent count of the cards and the deal finds.
    const Case cases[] = {
        {replaced(QStringLiteral(" 8# 1# 2#"), QStringLiteral(" 60# 1# 2#")),
         QStringLiteral("The game state's stock count of 60 is out of range.")},
        {replaced(QStringLiteral(" 2# 1# 9# 3# 19#"), QStringLiteral(" 11# 1# 9# 3# 19#")),
         QStringLiteral("The game state's pile count of 11 is out of range.")},
        {replaced(QStringLiteral(" 7# 41# 40#"), QStringLiteral(" 7# 41# 1#")),
         QStringLiteral("The game state holds card 1 in two places.")},
        {replaced(QStringLiteral(" 4# 0# 22# 0# 0#"), QStringLiteral(" 4# 0# 13# 0# 0#")),
         QStringLiteral("The game state holds card 13 in two places.")},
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
        // A state with no cards at all: every count 0.
        {QStringLiteral("1# 2# 0# 0# 0# 0# 21#") + QStringLiteral("0#").repeated(55),
         QStringLiteral("The game state holds only 0 of the 52 cards (card 1 is missing).")},
        // The five of diamonds dropped from the host's captured pile.
        {replaced(QStringLiteral(" 7# 41# 40# 14# 15# 16# 17# 18#"), QStringLiteral(" 6# 41# 40# 14# 15# 16# 17#")),
         QStringLiteral("The game state holds only 51 of the 52 cards (card 18 is missing).")},
        // The Ace of clubs moved from the stock to the host's captured pile.
        {replaced(QStringLiteral(" 8# 1# 2# 5# 6# 8# 9# 10# 11# 7# 41#"),
                  QStringLiteral(" 7# 2# 5# 6# 8# 9# 10# 11# 8# 1# 41#")),
         QStringLiteral("The game state holds a stock of 7 cards, which no deal leaves.")},
        // The host's seven of clubs moved from its hand to its captured pile.
        {replaced(QStringLiteral(" 0# 13# 0# 7# 0#"), QStringLiteral(" 0# 13# 0# 0# 0#"))
             .replace(QStringLiteral(" 7# 41# 40#"), QStringLiteral(" 8# 7# 41# 40#")),
         QStringLiteral("The game state holds hands that do not agree with the deal.")},
        {replaced(QStringLiteral(" 2# 1# 9# 3# 19#"), QStringLiteral(" 2# 1# 8# 3# 19#")),
         QStringLiteral("The game state holds a build whose cards do not make its value (8).")},
    };
    for (const Case& c : cases) {
        RecoverPayload out;
        out.Turn = 77;
        EXPECT_EQ(ReadRecoverPayload(c.text, out), c.problem) << c.text.toStdString();
        EXPECT_EQ(out.Turn, 77) << "a refused state is not handed out";
    }
}

TEST(RecoverPayloadTest, TheLineFuzzersWholeStatesAreTakenAndTheOneThatFailedItIsRefused)
{
    // The line target's corpus: whole states as a host sends them
    // ("whole-state..."), and ("crash-whole-state...") the states the target
    // found taken although they hold no whole game.
    const QDir corpus(QStringLiteral(VERRANO_SOURCE_DIR "/tests/fuzz/corpus/netcode"));
    int refused = 0;
    for (const QFileInfo& file : corpus.entryInfoList({QStringLiteral("*whole-state*")}, QDir::Files)) {
        const bool failed = file.fileName().startsWith(QStringLiteral("crash-"));
        for (const QByteArray& line : ReadFile(file.filePath()).split('\n')) {
            if (!line.startsWith("RC "))
                continue;
            RecoverPayload p;
            const QString problem = ReadRecoverPayload(QString::fromLatin1(line.mid(3)).trimmed(), p);
            if (failed) {
                ++refused;
                EXPECT_FALSE(problem.isEmpty()) << file.fileName().toStdString();
            } else {
                EXPECT_EQ(problem, QString()) << file.fileName().toStdString();
            }
        }
    }
    EXPECT_GT(refused, 0) << "the corpus was found";
}
