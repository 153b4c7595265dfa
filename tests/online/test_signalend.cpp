// An online game that the desktop ends: the program closes with no question
// asked, the opponent sees the connection end, and the game ends as a lost
// connection ends it: the opponent's record keeps the match for resuming, and
// the player's own game holds no online game.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modSessionEnd.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "tests/TestSupport.h"
#include "tests/online/NetFixture.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

class SignalEndTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        StartOnline();
        HookSessionEnds();
    }
    void TearDown() override
    {
        UnhookSessionEnds();
        OnlineTest::TearDown();
    }
};

TEST_F(SignalEndTest, ASignalDuringAnOnlineGameEndsItWithoutAQuestion)
{
    ScriptedPeer bob;
    int boxesBefore = 0;
    HostAndJoin(bob, [&] {
        // A game runs between the two.
        gGameOver = 0;
        gRoundsPlayed = 2;
        gGameScore[1] = 8;
        gGameScore[2] = 5;
        boxesBefore = static_cast<int>(Boxes().size());
        raise(SIGTERM);
        ASSERT_TRUE(PollUntil([] { return gClosing == -1; }, 10)) << "the signal is taken";
    });
    ASSERT_TRUE(PollUntil([] { return !frmVorano.IsLoaded(); }, 20));
    EXPECT_TRUE(bob.WaitClosed()) << "the opponent sees the connection end";
    EXPECT_EQ(Boxes().size(), boxesBefore) << "no question asked: " << Boxes().join(QLatin1Char('\n')).toStdString();
    const GameRecord game = GameRecord::FromBytes(GetRecord("backup.sav", 41, GameRecord::kLength));
    EXPECT_EQ(game.GameOver, -1) << "no game runs";
    EXPECT_EQ(game.RoundsPlayed, 0);
    EXPECT_EQ(game.GameScore[1], 0);
    EXPECT_EQ(game.GameScore[2], 0);
    const NetOpponentRecord bobs = NetOpponentRecord::FromBytes(ReadFile(UserPath() + QStringLiteral("Net/Alice.net")));
    EXPECT_EQ(bobs.Name.trimmed(), QStringLiteral("Bob"));
    EXPECT_EQ(bobs.Finished, 0) << "the match can be resumed";
    EXPECT_TRUE(QFile::exists(UserPath() + QStringLiteral("Net/Bob.rnd"))) << "with its round history";
}
