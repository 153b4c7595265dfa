// The speed settings: the thinking speed and the card-slide steps, and the
// player's record written when the dialog closes.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "shell/frmSpeed.h"
#include "tests/shell/ShellFixture.h"

#include <QTest>
#include <gtest/gtest.h>

// Checks the mapping between bar settings and slide steps, then drives the real dialog on top of
// it. The plain tests call the two conversion functions directly. The fixture tests start the
// program, reach the form through frmSpeed, move its bars and compare labels, globals and the
// stored player record. Values that opening must pick up are set before frmSpeed is dereferenced,
// and a form is unloaded and its deletes flushed before the next case opens another.
TEST(SpeedSettings, AnimationStepsBySetting)
{
    const int steps[] = {10, 20, 45, 70, 95, 120, 150, 180, 210, 240, 270, 300, 330, 360, 390, 420, 450, 480, 510, 540};
    for (int setting = 1; setting <= 20; ++setting) {
        EXPECT_EQ(MoveStepsForSetting(setting), steps[setting - 1]) << setting;
        EXPECT_EQ(SettingForMoveSteps(steps[setting - 1]), setting) << setting;
    }
}

TEST(SpeedSettings, TheSettingOfAStepCount)
{
    // Each band runs from its own step count up to one below the next, so 44 is still setting 2
    // and 45 begins 3. Counts below 10 fall to setting 1 and counts above 540 stay at 20.
    const struct {
        int steps;
        int setting;
    } cases[] = {{1, 1},    {9, 1},    {10, 1},   {19, 1},   {20, 2},   {44, 2},  {45, 3},
                 {69, 3},   {70, 4},   {94, 4},   {95, 5},   {100, 5},  {119, 5}, {120, 6},
                 {149, 6},  {150, 7},  {509, 18}, {510, 19}, {539, 19}, {540, 20}, {9999, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingForMoveSteps(c.steps), c.setting) << c.steps;
}

class SpeedTest : public ShellTest {
protected:
    // Reads record 1 from the file on every call, so a test sees what was really written and not
    // the copy in gPlayerRecord.
    PlayerRecord Ann() const { return PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength)); }
};

TEST_F(SpeedTest, TheAnimationBarOpensAtTheBandOfTheStepCount)
{
    StartProgram();
    const struct {
        int stored;
        int setting;
        int steps;   // after opening
    } cases[] = {
        {0, 5, 95},     // no count yet: the middle of the bar
        {10, 1, 10},    // the first setting keeps the count as it is
        {15, 1, 15},
        {100, 5, 95},   // a count inside a band becomes the band's own
        {240, 10, 240},
        {540, 20, 540},
        {700, 20, 540},
    };
    for (const auto& c : cases) {
        // Must come before the dereference below, since opening the form turns the count into a
        // setting and may rewrite it: 100 lies between 95 and 120, so it gives setting 5 and
        // becomes 95.
        gMoveSteps = c.stored;
        FrmSpeed& f = *frmSpeed;
        EXPECT_EQ(f.VScroll1->value(), c.setting) << c.stored;
        EXPECT_EQ(f.lblAni->text(), QStringLiteral(" %1").arg(c.setting)) << c.stored;
        EXPECT_EQ(gMoveSteps, c.steps) << c.stored;
        frmSpeed.Unload();
        FlushDeletes();
    }
    FrmSpeed& f = *frmSpeed;
    f.VScroll1->setValue(20);
    EXPECT_EQ(gMoveSteps, 540);
    EXPECT_EQ(f.lblAni->text(), QStringLiteral(" 20"));
    // One key press takes the bar from 20 to 19, and so the count from 540 to 510.
    QTest::keyClick(f.VScroll1, Qt::Key_Up);
    EXPECT_EQ(gMoveSteps, 510) << "up is faster";
}

TEST_F(SpeedTest, TheThinkingBarNamesItsSpeedAndSetsThePause)
{
    StartProgram();
    const struct {
        int speed;
        const char* name;
        float pause;
    } cases[] = {{1, "slow", 1.5F},  {2, "human", 1.0F}, {3, "quick", 0.7F},
                 {4, "rabbit", 0.5F}, {5, "blink", 0.3F}, {6, "light", 0.1F}};
    FrmSpeed& f = *frmSpeed;
    for (const auto& c : cases) {
        f.HScroll1->setValue(c.speed);
        EXPECT_EQ(f.Label1->text(), QString::fromLatin1(c.name));
        EXPECT_FLOAT_EQ(gThinkDelay, c.pause) << c.name;
        EXPECT_EQ(gThinkSpeed, c.speed);
        // The record in memory follows the bar at once; only the file waits for closing.
        EXPECT_EQ(gPlayerRecord.Speed, c.speed);
    }
    EXPECT_EQ(f.Label1->toolTip(), QStringLiteral("Not responsible for games played at the speed of light"));
}

TEST_F(SpeedTest, TheStoredSpeedOpensTheBar)
{
    // The template ships with speed 3; a speed off the bar takes its nearest end.
    const struct {
        int stored;
        int shown;
        const char* name;
    } cases[] = {{3, 3, "quick"}, {1, 1, "slow"}, {6, 6, "light"}, {0, 1, "slow"}, {9, 6, "light"}};
    StartProgram();
    for (const auto& c : cases) {
        // Opening brings the bar and gThinkSpeed into 1 to 6, so a stored 9 shows as 6.
        gPlayerRecord.Speed = c.stored;
        FrmSpeed& f = *frmSpeed;
        EXPECT_EQ(f.HScroll1->value(), c.shown) << c.stored;
        EXPECT_EQ(f.Label1->text(), QString::fromLatin1(c.name)) << c.stored;
        EXPECT_EQ(gThinkSpeed, c.shown) << c.stored;
        frmSpeed.Unload();
        FlushDeletes();
    }
}

TEST_F(SpeedTest, ClosingWritesTheSpeedIntoThePlayersRecord)
{
    StartProgram();
    const int storedSteps = Ann().MoveSteps;
    enum Closing { kDone, kCloseBox, kEsc };
    for (Closing closing : {kDone, kCloseBox, kEsc}) {
        // Three different speeds, none of them the stored 3, so each way of closing must do its
        // own write to pass.
        const int speed = closing == kDone ? 6 : closing == kCloseBox ? 2 : 5;
        FrmSpeed& f = *frmSpeed;
        f.HScroll1->setValue(speed);
        // Picks a setting whose count differs from the stored one (510 if that is 540, otherwise
        // 540), or the unchanged MoveSteps below would prove nothing.
        f.VScroll1->setValue(storedSteps == 540 ? 19 : 20);
        EXPECT_EQ(Ann().Speed, 3) << "nothing is written before the dialog closes";
        if (closing == kCloseBox)
            f.close();
        else if (closing == kEsc)
            QTest::keyClick(f.HScroll1, Qt::Key_Escape);   // Esc is Done
        else
            Click(f.Command1);
        // Tested before FlushDeletes, so closing itself must release the form, not the later
        // deletion.
        EXPECT_FALSE(frmSpeed.IsLoaded()) << closing;
        EXPECT_EQ(Ann().Speed, speed) << closing;
        EXPECT_EQ(Ann().MoveSteps, storedSteps) << "the steps wait for the player's options to be saved";
        FlushDeletes();
        // Puts speed 3 back in the file, which the check before closing expects in the next round.
        PlayerRecord ann = Ann();
        ann.Speed = 3;
        PutRecord("players.sav", 1, ann.ToBytes());
    }
    // Taken before shutdown, which is when the steps reach the file.
    const int steps = gMoveSteps;
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(Ann().MoveSteps, steps);
}
