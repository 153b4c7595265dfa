#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, and runs each for
# a fixed number of inputs, starting from its corpus in tests/fuzz/corpus/.
#
#   tools/run-fuzz.sh [build-folder]     (default: build-fuzz)
#
# VERRANO_FUZZ_RUNS sets the number of inputs per target (default 100000). An
# input that makes a target fail is left in <build-folder>/fuzz-failures/:
# add it to the target's corpus once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-fuzz}"
runs="${VERRANO_FUZZ_RUNS:-100000}"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERRANO_FUZZ=ON -DVERRANO_TESTS=OFF \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" -j "$(nproc)" --target verrano_fuzz
mkdir -p "$build/fuzz-failures"
for source in tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    name="${name#fuzz_}"
    # New inputs go to a scratch folder, so the corpus in the repository
    # holds only the seeds and the failures kept on purpose.
    scratch="$build/fuzz-scratch/$name"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    echo "Fuzzing $name with $runs inputs"
    "$build/tests/fuzz/fuzz_$name" -runs="$runs" -seed=1 -max_len=65536 \
        -artifact_prefix="$build/fuzz-failures/$name-" "$scratch" "tests/fuzz/corpus/$name"
done
