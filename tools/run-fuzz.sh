#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own, then runs each for a
# fixed number of inputs over its corpus (tests/fuzz/corpus/<name>/). New
# inputs the fuzzer finds go to a scratch folder, crashes to the build folder.
#
#   tools/run-fuzz.sh [build-folder]     (default: build-fuzz)
#
# VERRANO_FUZZ_RUNS sets the number of inputs per target (default 200000),
# VERRANO_JOBS the parallel build jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-fuzz}"
runs="${VERRANO_FUZZ_RUNS:-200000}"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERRANO_FUZZ=ON -DVERRANO_TESTS=OFF
cmake --build "$build" -j "${VERRANO_JOBS:-$(nproc)}" --target verrano_fuzz_all

mkdir -p "$build/fuzz-artifacts"
for target in "$build"/tests/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name="$(basename "$target")"
    name="${name#fuzz_}"
    scratch="$(mktemp -d)"
    echo "== fuzz_$name: $runs inputs over tests/fuzz/corpus/$name"
    "$target" -runs="$runs" -seed=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
        "$scratch" "tests/fuzz/corpus/$name"
    rm -rf "$scratch"
done
