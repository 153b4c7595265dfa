#!/usr/bin/env bash
# Builds Verrano (installing what is missing) and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
