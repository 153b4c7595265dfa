// An online game that the desktop ends: the program closes with no question
// asked, stores the player's game, and the opponent sees the connection end.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modSessionEnd.h"
#include "online/modNET.h"
#include "tests/online/NetFixture.h"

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
    EXPECT_EQ(game.RoundsPlayed, 2);
    EXPECT_EQ(game.GameScore[1], 8);
    EXPECT_EQ(game.GameScore[2], 5);
}
