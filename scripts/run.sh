#!/usr/bin/env bash
# Builds the client and starts it. Without DIETARY_DATABASE it opens the demo
# database in your data folder, creating it on first run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/src/dietary-client "$@"
