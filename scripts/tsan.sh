#!/usr/bin/env bash
# ThreadSanitizer run of the test programs that start threads (sessions with their connect and receive threads,
# the local game, room and HTTP servers, background file writes, the composed client against the development
# server): a build of their own in build/tsan (Debug, no other sanitizer), then each program as a few GoogleTest
# shards at once. Any data race fails the run. Not part of CI: it is a build of its own.
#   bash scripts/tsan.sh [PROGRAM...]      default: every test program below that starts threads
#   TSAN_SHARDS=4 TSAN_JOBS=4              shards run at once per program, build jobs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD_DIR:-build/tsan}
shards=${TSAN_SHARDS:-4}
programs=("$@")
((${#programs[@]})) || programs=(tests_net tests_level tests_boot tests_devserver tests_engine tests_core tests_ui
  tests_stage tests_features tests_game tests_lockstep)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=OFF -DGAME_WERROR=ON -DGAME_SHARED_LIBS=ON \
  -DGAME_BENCHMARKS=OFF -DGAME_TEST_REPEAT=OFF -DCMAKE_C_FLAGS="-fsanitize=thread -g1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -g1" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$build" -j "${TSAN_JOBS:-$(nproc)}" --target "${programs[@]}"
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp}
export GAME_SOURCE_DIR=$PWD
failed=()
# The update kill test forks only from a process of one thread, and ThreadSanitizer runs a thread of its own, so
# the test refuses to fork there; it tests kills, not threads.
declare -A filters=([tests_boot]="-UpdateKill.*")
for program in "${programs[@]}"; do
  start=$SECONDS
  pids=()
  for ((shard = 0; shard < shards; ++shard)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard GTEST_FILTER=${filters[$program]:-*} "$build/$program" \
      --gtest_brief=1 >"$build/$program.$shard.tsan.log" 2>&1 &
    pids+=($!)
  done
  bad=()
  for ((shard = 0; shard < shards; ++shard)); do
    wait "${pids[$shard]}" || bad+=("$shard")
  done
  if ((${#bad[@]} == 0)); then
    echo "tsan: $program clean ($((SECONDS - start)) s)"
    continue
  fi
  for shard in "${bad[@]}"; do
    log="$build/$program.$shard.tsan.log"
    echo "tsan: $program FAILED (shard $shard of $shards); its log: $log" >&2
    grep -A30 -m3 "WARNING: ThreadSanitizer" "$log" >&2 || tail -n 40 "$log" >&2
  done
  failed+=("$program")
done
if ((${#failed[@]})); then
  echo "tsan: failed: ${failed[*]}" >&2
  exit 1
fi
