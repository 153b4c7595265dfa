#!/usr/bin/env bash
# Prepares a Debian 12 machine to build Verrano and builds it into build/:
# installs the Debian packages that are missing, configures and compiles.
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
    build-essential cmake
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6 libgl-dev
    libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont pulseaudio pulseaudio-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev llvm-14
    xvfb xauth x11-utils imagemagick openbox
    lame fonts-liberation kdegames-card-data-kf5
    pkg-config libmpg123-dev libfontconfig-dev libxcb1-dev libxcb-xtest0-dev libsm-dev libice-dev
)

. tools/apt-missing.sh
apt_install_missing "${packages[@]}"

# At most four compile jobs: other builds may share the machine.
jobs="${VERRANO_JOBS:-$(nproc)}"
if [ "$jobs" -gt 4 ]; then jobs=4; fi
# Line tables and function names are enough for a backtrace, and build in
# three quarters of the time full debugging information takes.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build -j "$jobs"
