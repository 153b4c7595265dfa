/*
 * Now reads a replaceable clock, held in a function-local static so that it exists before its
 * first use.
 */
#include "Clock.h"

namespace {

std::function<QDateTime()>& Override()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime Now() { return Override() ? Override()() : QDateTime::currentDateTime(); }

void SetClockOverride(std::function<QDateTime()> clock) { Override() = std::move(clock); }
