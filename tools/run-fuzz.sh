#!/usr/bin/env bash
# Builds the fuzz targets in a clang build of their own (libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every target over
# its corpus for a fixed number of inputs.
#
#   tools/run-fuzz.sh [build-folder]     (default: build-fuzz)
#
# VERRANO_FUZZ_RUNS sets the number of inputs per target (default 100000). A
# crash stops the script; its input goes into the target's corpus folder in
# tests/fuzz/corpus/<name>/ once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-fuzz}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVERRANO_FUZZ=ON -DVERRANO_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags"
cmake --build "$build" -j "$(nproc)" --target verrano_fuzz

for corpus in tests/fuzz/corpus/*/; do
    name="$(basename "$corpus")"
    # New inputs the fuzzer finds go to a scratch folder; the corpus in the
    # repository is only read.
    scratch="$(mktemp -d)"
    echo "fuzz_$name"
    QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_$name" -runs="${VERRANO_FUZZ_RUNS:-100000}" \
        -artifact_prefix="$scratch/" "$scratch" "$corpus"
    rm -rf "$scratch"
done
