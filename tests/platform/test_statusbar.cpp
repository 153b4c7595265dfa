#include "platform/StatusBar.h"

#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

// The time-of-day panel shows minutes, so its clock wakes just past each
// minute's turn (20 ms past it) and at no other time.
TEST(TimeOfDayClock, WakesJustPastTheNextMinute)
{
    const struct {
        QTime now;
        int expectedMs;
    } cases[] = {
        {QTime(12, 0, 0, 0), 60020},        // on the turn: the next one
        {QTime(12, 0, 30, 500), 29520},
        {QTime(12, 0, 59, 999), 21},
        {QTime(23, 59, 59, 990), 30},      // past midnight
        {QTime(0, 0, 0, 1), 60019},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsToNextMinute(c.now), c.expectedMs) << c.now.toString(QStringLiteral("hh:mm:ss.zzz")).toStdString();
}

// A status bar with a time-of-day panel keeps no timer that wakes every
// second: its one timer waits for the next minute.
TEST(TimeOfDayClock, WaitsForTheNextMinute)
{
    StatusBar bar(nullptr);
    StatusBar::Panel panel;
    panel.style = StatusBar::TimePanel;
    const QTime before = QTime::currentTime();
    bar.AddPanel(panel);
    const QTime after = QTime::currentTime();
    const QList<QTimer*> timers = bar.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_TRUE(timers[0]->isActive());
    EXPECT_TRUE(timers[0]->isSingleShot());
    if (before.minute() == after.minute()) {
        EXPECT_GE(timers[0]->interval(), MsToNextMinute(after));
        EXPECT_LE(timers[0]->interval(), MsToNextMinute(before));
    }
}
