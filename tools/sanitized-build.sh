# The one sanitized build the window and network suites, the soak and the
# fuzz targets share: clang with AddressSanitizer and UndefinedBehaviorSanitizer
# throughout and the fuzz targets on (-DVERRANO_FUZZ=ON). Sourced by
# tools/run-tests.sh, tools/soak-sanitized.sh and tools/run-fuzz.sh, from the
# repository's top folder.
#
# Leak checking is left off: the Qt, fontconfig and sound-server client
# libraries keep allocations alive until exit.

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

# At most four compile jobs: other builds share the machine.
jobs="${VERRANO_JOBS:-$(nproc)}"
if [ "$jobs" -gt 4 ]; then jobs=4; fi

clang_cc="$(command -v clang-14 || command -v clang || true)"
clang_cxx="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$clang_cxx" ]; then
    echo "The sanitized build needs clang (apt-get install clang-14 libclang-rt-14-dev)." >&2
    exit 1
fi

# Configures (once) and builds the given targets in the given folder.
build_sanitized() {
    local build="$1"
    shift
    # The test command builds every sanitized target at once before it runs
    # the suites, then the soak and the fuzz targets side by side.
    if [ -n "${VERRANO_SANITIZED_BUILT:-}" ]; then return 0; fi
    # A folder configured with another compiler is configured afresh.
    if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:.*clang" "$build/CMakeCache.txt"; then
        rm -rf "$build"
    fi
    # Line tables are all the sanitizers' reports need.
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERRANO_FUZZ=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
        -DCMAKE_C_COMPILER="$clang_cc" -DCMAKE_CXX_COMPILER="$clang_cxx"
    cmake --build "$build" -j "$jobs" --target "$@"
}
