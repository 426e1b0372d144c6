#!/usr/bin/env bash
# ThreadSanitizer run of the test programs that start threads (sessions with their connect and receive threads,
# the local servers, background file and HTTP work): a build of their own in build/tsan (Debug, no other
# sanitizer), then each program once. Any data race fails the run. Not part of CI: it is a build of its own.
#   bash scripts/tsan.sh [PROGRAM...]      default: tests_net tests_level tests_boot tests_devserver tests_engine
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD_DIR:-build/tsan}
programs=("$@")
((${#programs[@]})) || programs=(tests_net tests_level tests_boot tests_devserver tests_engine)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=OFF -DGAME_WERROR=ON -DGAME_SHARED_LIBS=ON \
  -DGAME_BENCHMARKS=OFF -DGAME_TEST_REPEAT=OFF -DCMAKE_C_FLAGS="-fsanitize=thread -g1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -g1" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$build" -j "${TSAN_JOBS:-$(nproc)}" --target "${programs[@]}"
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
export GAME_SOURCE_DIR=$PWD
failed=()
for program in "${programs[@]}"; do
  if "$build/$program" >"$build/$program.tsan.log" 2>&1; then
    echo "tsan: $program clean"
  else
    echo "tsan: $program FAILED; its log: $build/$program.tsan.log" >&2
    grep -A30 -m3 "WARNING: ThreadSanitizer" "$build/$program.tsan.log" >&2 || tail -n 40 "$build/$program.tsan.log" >&2
    failed+=("$program")
  fi
done
if ((${#failed[@]})); then
  echo "tsan: failed: ${failed[*]}" >&2
  exit 1
fi
