// A seeded soak: whole games of the computer against a scripted human who
// plays legal moves chosen from the seed, through the real window and the
// real End Turn. After every turn each of the 52 cards must be in exactly one
// place and the game as it would be stored must pass the record check; every
// turn must pass, every round must end, the human always has a move while a
// round runs, and rounds that end with no move left stay rare.
//
// VERRANO_SOAK_ROUNDS sets how many rounds are played (30 by default) and
// VERRANO_SOAK_SEED the first seed; a failure names the seed to run again.
// VERRANO_SOAK_TRACE names a file that receives the whole table after every
// turn and each round's score: two builds of the program that play the same
// seeds alike write the same file.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "game/modStatus.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "tests/game/GameFixture.h"

#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

int EnvNumber(const char* name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

// The box of the human's hand that holds card.
int HumanBox(int card)
{
    for (int s = 1; s <= 4; ++s)
        if (gHands[1][s] == card)
            return s;
    return 0;
}

} // namespace

class SoakTest : public RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        gMoveSteps = 1;   // every slide in one step: the soak is about the game, not the animation
        // Checks the cards as each of the computer's turns begins, after the
        // human's move and before the computer's.
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            const bool computerMoving = frmVorano->lblTurn->text() == QStringLiteral("\r\nMy turn");
            if (computerMoving && !checked_)
                Check("before the computer's turn");
            checked_ = computerMoving;
        });
        watch_.start(0);
    }

    void TearDown() override
    {
        watch_.stop();
        GameTest::TearDown();
    }

    // One line of the trace: the table, the hands, the stock, the captured
    // piles and the scores as they stand.
    void Trace(const char* when)
    {
        if (!trace_.isOpen())
            return;
        QTextStream out(&trace_);
        out << seed_ << ' ' << when << " turn " << gTurn << " round " << gRoundOver << " game " << gGameOver
            << " | table";
        for (int t = 0; t <= 12; ++t) {
            out << ' ' << t << ':' << gBuildKind[t] << ':' << gCenter[t][0] << '=';
            for (int k = 1; k <= gPileCount[t]; ++k)
                out << gCenter[t][k] << (k < gPileCount[t] ? "," : "");
        }
        for (int p = 1; p <= 2; ++p) {
            out << " | hand " << p << " build " << gHands[p][0] << ':';
            for (int s = 1; s <= 4; ++s)
                out << ' ' << gHands[p][s];
            out << " captured";
            for (int i = 1; i <= gCapturedCount[p]; ++i)
                out << ' ' << gCaptured[p][i];
            out << " points";
            for (int c = 0; c <= 6; ++c)
                out << ' ' << gRoundPoints[p][c];
            out << " game " << gGameScore[p];
        }
        out << " | stock " << gStockCount << " last " << gLastCapturer << " message "
            << frmVorano->lblMessage->text().replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) << '\n';
    }

    void Check(const char* when)
    {
        ++checks_;
        const std::string wrong = CardsOutOfPlace();
        if (!wrong.empty())
            ADD_FAILURE() << Where() << " " << when << ": " << wrong;
    }

    std::string Where() const
    {
        std::ostringstream s;
        s << "seed " << seed_ << " (VERRANO_SOAK_SEED=" << firstSeed_ << " VERRANO_SOAK_ROUNDS=" << round_ + 1
          << "), turn " << gTurnCount;
        return s.str();
    }

    // The Deal button's new round, with the shuffle taken from the seed.
    void DealRound()
    {
        gRoundOver = 0;
        ClearTable();
        gTurnCount = 0;
        gBusy = -1;
        if (gGameOver == -1) {
            ResetGameTotals();
            ResetStatusBar();
        }
        RandomizeRepeatable(static_cast<int32_t>(seed_));
        ShuffleDeck();
        StartRound();
        if (gTurn == 2)
            ComputerTurn();
        gBusy = 0;
    }

    // The human's moves this turn: the best capture of each card, a build when
    // one can be planned, and a trail of any card when trailing is allowed.
    ComputerMove ChooseHumanMove(const ComputerState& st)
    {
        std::vector<ComputerMove> captures;
        ComputerMove lastBuild;   // a build of any card, the only way out on a full table
        bool canTrail = false;
        for (const ComputerMove& m : FallbackMoves(st, 0)) {
            if (m.kind == ComputerMove::Capture)
                captures.push_back(m);
            else if (m.kind == ComputerMove::Trail)
                canTrail = true;
            else
                lastBuild = m;
        }
        ComputerState plan = st;
        MoveCkForBuild(plan);
        ComputerMove build;
        if (plan.BuildChosen != 0) {
            build = MoveBuilding(plan);
            buildCard_ = plan.SortedHand[plan.BuildPlan.BuildCardPos];
            if (!IsLegalMove(st, build))
                build = ComputerMove{};
        }
        const auto pick = [this](const std::vector<ComputerMove>& moves) {
            return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng_)];
        };
        const int roll = std::uniform_int_distribution<int>(0, 9)(rng_);
        if (!captures.empty() && roll < 6)
            return pick(captures);
        if (build.kind != ComputerMove::None && roll < 8)
            return build;
        if (canTrail) {
            std::vector<ComputerMove> trails;
            for (int s = 1; s <= 4; ++s) {
                if (st.SortedHand[s] == 0)
                    continue;
                ComputerMove m;
                m.kind = ComputerMove::Trail;
                m.Slot = s;
                trails.push_back(m);
            }
            return pick(trails);
        }
        if (!captures.empty())
            return pick(captures);
        if (build.kind != ComputerMove::None)
            return build;
        if (lastBuild.kind != ComputerMove::None)
            buildCard_ = DeclaredCard(st, lastBuild);
        return lastBuild;
    }

    // A hand card of the build's value, to declare it with.
    static int DeclaredCard(const ComputerState& st, const ComputerMove& build)
    {
        for (int s = 1; s <= 4; ++s)
            if (s != build.Slot && st.SortedHand[s] != 0 && CardValue(st.SortedHand[s]) == build.BuildValue)
                return st.SortedHand[s];
        return 0;
    }

    // The game as the program would store it now passes the record check.
    void CheckStoredRecord(const char* when)
    {
        GameToRecord();
        const QString problem = GameRecordProblem(gGameRecord);
        if (!problem.isEmpty())
            ADD_FAILURE() << Where() << " " << when << ": the record check refuses the game: " << problem.toStdString();
    }

    // Plays the human's move with the mouse: the card (for a build, the card
    // combined and then the card that will take the build, with the right
    // button), the piles, and End Turn. False when the human had no move.
    bool HumanTurn()
    {
        ComputerState st;
        ReadHandAndTable(st);
        const ComputerMove m = ChooseHumanMove(st);
        if (m.kind == ComputerMove::None)
            return false;
        const int box = HumanBox(st.SortedHand[m.Slot]);
        if (m.kind == ComputerMove::Build) {
            HandBoxMouseDown(box, vbRightButton);
            HandBoxMouseDown(HumanBox(buildCard_), vbRightButton);
            if (gCenter[0][0] == 0)
                ADD_FAILURE() << Where()
                              << ": a legal build was refused: " << frmVorano->lblMessage->text().toStdString();
        } else {
            HandBoxMouseDown(box, vbLeftButton);
        }
        for (int t = 1; t <= 12; ++t)
            if (m.Piles[t] != 0)
                TablePileMouseDown(t, vbLeftButton);
        DialogScript::AnswerButton(vbOK);   // the tie box a round's end may show
        EndTurnClick();
        DialogScript::ClearAnswers();
        for (const ShownDialog& shown : DialogScript::Log())
            EXPECT_EQ(shown.title, QStringLiteral("Tie Game")) << Where() << ": " << shown.prompt.toStdString();
        DialogScript::ClearLog();
        if (TurnDone == 0)
            ADD_FAILURE() << Where() << ": the human's legal move was refused: "
                          << frmVorano->lblMessage->text().toStdString();
        return true;
    }

    QTimer watch_;
    QFile trace_;
    bool checked_ = false;
    int checks_ = 0;
    std::mt19937 rng_;
    int buildCard_ = 0;
    uint32_t firstSeed_ = 0;
    uint32_t seed_ = 0;
    int round_ = 0;
};

TEST_F(SoakTest, WholeGamesAgainstAScriptedHuman)
{
    const int rounds = EnvNumber("VERRANO_SOAK_ROUNDS", 30);
    firstSeed_ = static_cast<uint32_t>(EnvNumber("VERRANO_SOAK_SEED", 1));
    const QString tracePath = qEnvironmentVariable("VERRANO_SOAK_TRACE");
    if (!tracePath.isEmpty()) {
        trace_.setFileName(tracePath);
        ASSERT_TRUE(trace_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) << tracePath.toStdString();
    }
    int games = 0;
    int blockedRounds = 0;
    int stuckHumans = 0;
    for (round_ = 0; round_ < rounds && !HasFatalFailure(); ++round_) {
        // Back in the event loop between rounds: the windows unloaded meanwhile go.
        FlushDeletes();
        seed_ = firstSeed_ + static_cast<uint32_t>(round_);
        rng_.seed(seed_);
        DealRound();
        Check("after the deal");
        Trace("dealt");
        CheckStoredRecord("after the deal");
        bool stuck = false;
        int turns = 0;
        while (gRoundOver != -1 && !stuck) {
            // A round has 24 plays of each player; anything longer has hung.
            ASSERT_LT(turns++, 30) << Where() << ": the round did not end";
            ASSERT_EQ(gTurn, 1) << Where() << ": the computer's turn did not pass";
            ASSERT_EQ(gCenter[0][0], 0) << Where() << ": a card was left in play";
            stuck = !HumanTurn();
            Trace("played");
            Check("after a turn");
            CheckStoredRecord("after a turn");
        }
        CheckStoredRecord("at the round's end");
        Trace("ended");
        if (stuck) {
            // The human to move has no move, and the round goes on: a fault.
            ADD_FAILURE() << Where() << ": the human has no move left and the round does not end";
            ++stuckHumans;
            gGameOver = -1;
            continue;
        }
        int cardsLeft = 0;
        for (int p = 1; p <= 2; ++p)
            for (int s = 1; s <= 4; ++s)
                cardsLeft += gHands[p][s] != 0 ? 1 : 0;
        if (cardsLeft != 0 || gStockCount != 0)
            ++blockedRounds;
        if (gGameOver == -1)
            ++games;
    }
    std::printf("soak: %d rounds from seed %u, %d games ended, %d rounds ended blocked, the human stuck %d times, "
                "%d checks of the cards\n",
                round_, firstSeed_, games, blockedRounds, stuckHumans, checks_);
    EXPECT_EQ(stuckHumans, 0);
    // A round ends with no move left only on a full table where nothing can
    // be taken or built (about one round in five hundred): one in twenty would
    // already be far too many.
    EXPECT_LE(blockedRounds, 1 + round_ / 20) << blockedRounds << " of " << round_ << " rounds ended blocked";
    EXPECT_GT(games, 0);
}
