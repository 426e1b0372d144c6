#!/usr/bin/env bash
# Installs the build's packages, builds the headless client and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target client
exec "$build/client" "$@"
