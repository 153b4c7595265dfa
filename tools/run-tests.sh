#!/usr/bin/env bash
# Builds Verrano (installing what is missing) and runs every test: the seeded
# soak of whole games under AddressSanitizer and UndefinedBehaviorSanitizer in
# a build of its own, the fuzz targets for a fixed number of inputs in another,
# then every test suite of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
tools/soak-sanitized.sh build-sanitized
tools/run-fuzz.sh build-fuzz
ctest --test-dir build --output-on-failure -j "$(nproc)"
