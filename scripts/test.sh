#!/usr/bin/env bash
# Installs what is missing, builds, starts a private PostgreSQL cluster, runs
# every test on SQLite and PostgreSQL under the offscreen platform, and stops
# the cluster again.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/install-deps.sh
bash scripts/build.sh

read -r PGDIR DIETARY_TEST_PG < <(bash "$ROOT/scripts/pg-private.sh" start)
export DIETARY_TEST_PG
trap 'bash "$ROOT/scripts/pg-private.sh" stop "$PGDIR"' EXIT

export QT_QPA_PLATFORM=offscreen
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
