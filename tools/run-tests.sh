#!/usr/bin/env bash
# Builds Verrano (installing what is missing) and runs every test: first every
# test suite of the normal build, then, in one build of their own with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), the seeded soak of
# whole games and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
tools/soak-sanitized.sh build-sanitized
tools/run-fuzz.sh build-sanitized
