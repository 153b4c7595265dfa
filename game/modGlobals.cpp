/*
 * Keeps the reset callbacks in a function-local static, built on first use, so groups can register
 * during static initialization.
 */
#include "game/modGlobals.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

void RegisterSharedGroup(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetSharedGroups()
{
    for (const auto& reset : Resets())
        reset();
}
