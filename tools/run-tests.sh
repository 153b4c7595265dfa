#!/usr/bin/env bash
# Builds Verrano (installing what is missing) and runs every test: the seeded
# soak of whole games under AddressSanitizer and UndefinedBehaviorSanitizer in
# a build of its own, every test suite of the normal build, then the fuzz
# targets for a fixed number of inputs in a clang build of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
tools/soak-sanitized.sh build-sanitized
ctest --test-dir build --output-on-failure -j "$(nproc)"
tools/run-fuzz.sh build-fuzz
