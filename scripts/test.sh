#!/usr/bin/env bash
# Configures, builds with all cores and runs every test, in both builds (or the one named):
#   asan        Debug with AddressSanitizer + UndefinedBehaviorSanitizer (build/asan)
#   optimised   RelWithDebInfo without sanitizers, the build users run (build/opt)
# The engine and the game are shared libraries here, one copy for every program of a build.
# GAME_TEST_REPEAT=ON runs each test shard of the optimised build with --gtest_repeat=2.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-layers.sh
bash scripts/check-wording.sh
bash scripts/check-format.sh
if (($# == 0)); then
  for mode in asan optimised; do
    start=$SECONDS
    bash "$0" "$mode"
    echo "test.sh: the $mode build and its tests took $((SECONDS - start)) s"
  done
  exit 0
fi
case "$1" in
  asan)
    build=${BUILD_DIR:-build/asan}
    config=(-DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_TEST_REPEAT=OFF) ;;
  optimised)
    build=${BUILD_DIR_OPTIMISED:-build/opt}
    config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=OFF -DGAME_TEST_REPEAT="${GAME_TEST_REPEAT:-OFF}") ;;
  *)
    echo "usage: $0 [asan|optimised]" >&2
    exit 2 ;;
esac
cmake -S . -B "$build" -G Ninja "${config[@]}" -DGAME_WERROR=ON -DGAME_SHARED_LIBS=ON
build_start=$SECONDS
cmake --build "$build" -j "$(nproc)"
# A clean build's time is the figure that grows with the game (CI starts from a clean clone).
echo "test.sh: the $1 build took $((SECONDS - build_start)) s on $(nproc) cores"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
