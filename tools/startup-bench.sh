#!/usr/bin/env bash
# The start-up benchmark: Verrano side by side with a bare Qt 6 window.
#
#   tools/startup-bench.sh [RUNS]          (default 7 runs of each)
#
# Starts both programs in turn on a virtual X screen (Xvfb) with a window
# manager (Openbox), in a fresh user folder laid down by verrano-install with
# one player, with a sound server of its own with a null sink (so that music
# and sounds really play, and are heard nowhere). Each run measures the time
# from exec until the main window is mapped, the CPU used until then, the peak
# memory, the CPU used over ten idle seconds with the table open, and the time
# from the window's close button to the process's end. It prints each figure as
# min / median / max over the runs, and the medians' ratios to the bare window.
#
# One start of each that is not counted comes first: it builds the caches
# (fonts) that every later start finds.
#
# VERRANO_BUILD (default build) is the build folder; VERRANO_BENCH_STAGE the
# program folder of the copy of Verrano to measure (default the build's stage,
# so that an older build can be measured against the bare window too);
# VERRANO_BENCH_IDLE (10)
# the idle seconds; VERRANO_BENCH_SETTLE (default 30) the seconds between the
# game's window being mapped and its idle time, in which the intro march
# (26 s) that starts with the table ends. The bare window settles for 2 s.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-7}"
build="${VERRANO_BUILD:-build}"
idle="${VERRANO_BENCH_IDLE:-10}"
settle="${VERRANO_BENCH_SETTLE:-30}"

# What the benchmark needs beyond the build's own packages.
packages=(xvfb xauth x11-utils openbox pulseaudio pulseaudio-utils libxcb1-dev)
. tools/apt-missing.sh
apt_install_missing "${packages[@]}"

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
jobs="${VERRANO_JOBS:-$(nproc)}"
if [ "$jobs" -gt 4 ]; then jobs=4; fi
if ! log="$(cmake --build "$build" -j "$jobs" --target verrano verrano_startbench verrano_bare_window \
    verrano_bench_home 2>&1)"; then
    echo "$log" >&2
    exit 1
fi
stage="$(cd "${VERRANO_BENCH_STAGE:-$build/stage}" && pwd)"
tools="$(cd "$build/tools/startbench" && pwd)"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A fresh home for both programs.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER QT_QPA_PLATFORM PULSE_SERVER
"$stage/verrano-install" >/dev/null
"$tools/verrano-bench-home"

# The sound server.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --load="module-null-sink sink_name=verrano_null" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse" >"$work/pulse.log" 2>&1 &
pids+=($!)
export PULSE_SERVER="unix:$work/pulse"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { cat "$work/pulse.log" >&2; echo "The sound server did not start." >&2; exit 1; }

# The screen and the window manager.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 30 -u "$fd" display || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start." >&2; exit 1; }
export DISPLAY=":$display"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || { echo "Openbox did not start." >&2; exit 1; }

measure() { # name settle title program...
    local name="$1" wait="$2"
    shift 2
    local line
    if ! line="$("$tools/verrano-startbench" --settle "$wait" --idle "$idle" "$@")"; then
        echo "The run of $name failed." >&2
        exit 1
    fi
    echo "$line" >>"$work/$name.runs"
    printf '  %-8s %s\n' "$name" "$line"
}

bare=(bare 2 "Bare Qt window" "$tools/verrano-bare-window" "$stage/Backgrounds")
game=(verrano "$settle" "Verrano by Brindlow" "$stage/verrano")
echo "Warming the caches (not counted)..."
measure "${bare[@]}" >/dev/null
measure "${game[@]}" >/dev/null
rm -f "$work"/*.runs
echo "Runs (map_ms cpu_ms peak_kb idle_pct wakeups_per_s quit_ms):"
for _ in $(seq "$runs"); do
    measure "${bare[@]}"
    measure "${game[@]}"
done

# column file -> "min median max"
stats() {
    cut -d' ' -f"$1" "$2" | sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s %s %s", v[1], m, v[NR] }'
}
median() { stats "$1" "$2" | cut -d' ' -f2; }

echo
echo "$runs runs each, min / median / max; idle over ${idle} s from ${settle} s (bare window: 2 s) after the window was mapped"
printf '%-9s %-20s %-20s %-20s %-20s %-20s %-20s\n' program "start (ms)" "CPU to start (ms)" "peak memory (MB)" \
    "idle CPU (%)" "idle wake-ups (/s)" "quit (ms)"
for name in bare verrano; do
    f="$work/$name.runs"
    read -r a b c <<<"$(stats 1 "$f")"; start="$a / $b / $c"
    read -r a b c <<<"$(stats 2 "$f")"; cpu="$a / $b / $c"
    read -r a b c <<<"$(stats 3 "$f")"; peak="$(awk -v a="$a" -v b="$b" -v c="$c" 'BEGIN { printf "%.1f / %.1f / %.1f", a / 1024, b / 1024, c / 1024 }')"
    read -r a b c <<<"$(stats 4 "$f")"; idlecpu="$a / $b / $c"
    read -r a b c <<<"$(stats 5 "$f")"; wake="$a / $b / $c"
    read -r a b c <<<"$(stats 6 "$f")"; quit="$a / $b / $c"
    printf '%-9s %-20s %-20s %-20s %-20s %-20s %-20s\n' "$name" "$start" "$cpu" "$peak" "$idlecpu" "$wake" "$quit"
done
awk -v s1="$(median 1 "$work/verrano.runs")" -v s0="$(median 1 "$work/bare.runs")" \
    -v m1="$(median 3 "$work/verrano.runs")" -v m0="$(median 3 "$work/bare.runs")" 'BEGIN {
    printf "Verrano / bare window, medians: start %.2f, peak memory %.2f (targets: at most 1.50 each)\n", s1 / s0, m1 / m0 }'
