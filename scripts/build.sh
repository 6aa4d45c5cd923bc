#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): everything, or one target
# and what it links, e.g. `bash scripts/build.sh test_charges`.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" ${1:+--target "$1"}
