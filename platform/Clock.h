#pragma once
// The time of day as the game's clocks read it. Tests can put a clock of
// their own in its place, to let minutes pass without waiting for them.

#include <QDateTime>
#include <functional>

QDateTime Now();
// An empty function puts the system clock back.
void SetClockOverride(std::function<QDateTime()> clock);
