#!/usr/bin/env bash
# Builds the game's tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of their own (the one the fuzz targets use too, see
# tools/sanitized-build.sh) and runs the seeded soak there.
#
#   tools/soak-sanitized.sh [build-folder]     (default: build-sanitized)
#
# VERRANO_SOAK_ROUNDS sets the number of rounds (default 1000, about 300 whole
# games) and VERRANO_SOAK_SEED the first seed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sanitized-build.sh

build="${1:-build-sanitized}"
build_sanitized "$build" test_game
VERRANO_SOAK_ROUNDS="${VERRANO_SOAK_ROUNDS:-1000}" \
    "$build/tests/test_game" --gtest_filter='SoakTest.*:Computer*'
