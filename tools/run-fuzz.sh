#!/usr/bin/env bash
# Builds the fuzz targets in the sanitized build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; see tools/sanitized-build.sh) and runs each for a
# fixed number of inputs with a fixed seed, starting from its corpus in
# tests/fuzz/corpus/<name>/: the seeds and every input that ever made it fail.
#
#   tools/run-fuzz.sh [build-folder]     (default: build-sanitized)
#
# VERRANO_FUZZ_RUNS sets the number of inputs per target (default 100000); the
# records target, each of whose inputs is restored and played on in the real
# main window, and the netrecords target, each of whose inputs writes and
# deletes files, take a tenth of that; the songfile target, which renders a
# moment of sound from each input, a twentieth. An input that makes a target
# fail is left in <build-folder>/fuzz-failures/: add it to the target's corpus once the
# fault is mended. Every target runs, and the script fails when any of them did.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sanitized-build.sh

build="${1:-build-sanitized}"
runs="${VERRANO_FUZZ_RUNS:-100000}"
export QT_QPA_PLATFORM=offscreen
build_sanitized "$build" verrano_fuzz

failures="$build/fuzz-failures"
mkdir -p "$failures"
status=0
for source in tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    name="${name#fuzz_}"
    # New inputs go to a scratch folder, so the corpus in the repository
    # holds only the seeds and the failures kept on purpose.
    scratch="$build/fuzz-scratch/$name"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    inputs="$runs"
    if [ "$name" = records ] || [ "$name" = netrecords ]; then inputs=$(((runs + 9) / 10)); fi
    if [ "$name" = songfile ]; then inputs=$(((runs + 19) / 20)); fi
    echo "run-fuzz: $name, $inputs inputs"
    if ! "$build/tests/fuzz/fuzz_$name" -runs="$inputs" -seed=1 -max_len=65536 -timeout=30 -rss_limit_mb=4096 \
            -print_final_stats=1 -artifact_prefix="$failures/$name-" "$scratch" "tests/fuzz/corpus/$name"; then
        echo "run-fuzz: $name failed; the input is in $failures" >&2
        status=1
    fi
done
exit "$status"
