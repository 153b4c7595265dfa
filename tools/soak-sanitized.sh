#!/usr/bin/env bash
# Builds the game's tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of their own and runs the seeded soak there.
#
#   tools/soak-sanitized.sh [build-folder]     (default: build-sanitized)
#
# VERRANO_SOAK_ROUNDS sets the number of rounds (default 1000, about 300 whole
# games) and VERRANO_SOAK_SEED the first seed. Leak checking is left off: the
# Qt, fontconfig and GStreamer libraries keep allocations alive until exit.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-sanitized}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags"
cmake --build "$build" -j "$(nproc)" --target test_game
VERRANO_SOAK_ROUNDS="${VERRANO_SOAK_ROUNDS:-1000}" \
    "$build/tests/test_game" --gtest_filter='SoakTest.*:Computer*'
