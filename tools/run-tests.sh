#!/usr/bin/env bash
# Builds Verrano (installing what is missing) and runs every test: first every
# test suite of the normal build, so that a failing unit test shows within
# minutes, then, in one build of their own with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), the suites that drive the windows and the
# network (with their games between two copies of the program), the seeded
# soak of whole games and the fuzz targets.
#
# The music tests play real songs. They get a sound server of their own with a
# null sink, so that songs play in real time on a machine without a sound card
# and are heard nowhere on a machine with one.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh

sound_dir="$(mktemp -d)"
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY HOME="$sound_dir" XDG_RUNTIME_DIR="$sound_dir" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --load="module-null-sink sink_name=verrano_null" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$sound_dir/native" \
    >"$sound_dir/log" 2>&1 &
sound_pid=$!
stop_sound_server() {
    kill "$sound_pid" 2>/dev/null || true
    wait "$sound_pid" 2>/dev/null || true
    rm -rf "$sound_dir"
}
trap stop_sound_server EXIT
export PULSE_SERVER="unix:$sound_dir/native"
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    cat "$sound_dir/log" >&2
    echo "The null sound server for the music tests did not start." >&2
    exit 1
fi

ctest --test-dir build --output-on-failure -j "$(nproc)"

# One sanitized build serves the rest.
source tools/sanitized-build.sh
build_sanitized build-sanitized test_platform test_shell test_online test_game verrano_fuzz
export VERRANO_SANITIZED_BUILT=1

# The suites that drive the windows and the network, sanitized: a wait, a
# message box or a modal window handles socket events, timers and closes
# inside the code that opened it, and only a sanitized run shows what they
# free under that code. The online suite's games between two copies start the
# sanitized program (verrano-netpeer); the music tests want the sound server.
# The game suite's soak and computer tests run below, in the longer soak.
ctest --test-dir build-sanitized --output-on-failure -j "$(nproc)" -L '^test_(platform|game|shell|online)$' \
    -E '^(SoakTest|Computer)'

# The soak and the fuzz targets play no music.
stop_sound_server
trap - EXIT
unset PULSE_SERVER
# The soak and the fuzz targets each keep one core busy, so they run side by
# side, the fuzz targets' report following the soak's.
fuzz_log="build-sanitized/run-fuzz.log"
tools/run-fuzz.sh build-sanitized >"$fuzz_log" 2>&1 &
fuzz_pid=$!
soak_status=0
tools/soak-sanitized.sh build-sanitized || soak_status=$?
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
cat "$fuzz_log"
if [ "$soak_status" -ne 0 ] || [ "$fuzz_status" -ne 0 ]; then
    echo "run-tests: the soak ended with $soak_status, the fuzz targets with $fuzz_status" >&2
    exit 1
fi
