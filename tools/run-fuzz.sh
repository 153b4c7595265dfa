#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer;
# see tools/sanitized-build.sh) and runs each for a fixed number of inputs,
# starting from its corpus in tests/fuzz/corpus/<name>/: the seeds and every
# input that ever made it fail. A failure leaves the input that caused it in
# <build-folder>/fuzz-failures/; add it to the target's corpus once it is mended.
#
#   tools/run-fuzz.sh [build-folder]     (default: build-sanitized)
#
# VERRANO_FUZZ_RUNS sets the number of inputs per target (default 10000).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sanitized-build.sh

build="${1:-build-sanitized}"
runs="${VERRANO_FUZZ_RUNS:-10000}"
build_sanitized "$build" verrano_fuzz

failures="$build/fuzz-failures"
mkdir -p "$failures"
status=0
for corpus in tests/fuzz/corpus/*/; do
    name="$(basename "$corpus")"
    target="$build/fuzz/fuzz_$name"
    if [ ! -x "$target" ]; then
        echo "run-fuzz: no fuzz target for the corpus $corpus" >&2
        status=1
        continue
    fi
    # New inputs go to a scratch folder; the corpus in the repository is only read.
    scratch="$(mktemp -d)"
    echo "run-fuzz: $name, $runs inputs"
    if ! "$target" -runs="$runs" -seed=1 -timeout=30 -rss_limit_mb=4096 -detect_leaks=0 -print_final_stats=1 \
            -artifact_prefix="$failures/$name-" "$scratch" "$corpus"; then
        echo "run-fuzz: $name failed; the input is in $failures" >&2
        status=1
    fi
    rm -rf "$scratch"
done
exit "$status"
