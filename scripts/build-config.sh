#!/usr/bin/env bash
# The test builds, configured alike by every script that uses one (scripts/test.sh, scripts/fuzz-regress.sh,
# scripts/replay-determinism.sh), so that none makes another rebuild. Sourced; configure_build MODE sets $build.
#   asan        clang++ Debug (-O0) with AddressSanitizer + UndefinedBehaviorSanitizer (build/asan), with the fuzz
#               targets run over their corpora as tests (through a driver that runs saved inputs); clang builds
#               it in half the time g++ takes with the same sanitizers
#   optimised   g++ RelWithDebInfo (-O2) without sanitizers, the build users run (build/opt)
#   clang       clang++ -O2 without sanitizers (build/clang): the lock-step check's third build
# Each names its compiler (a build folder made with another is configured afresh). The engine and the game are
# shared libraries, one copy for every program of a build. Debug information is line tables (-g1): enough for a
# sanitizer's or a debugger's stack trace and a profiler, and it builds a tenth faster.
# GAME_TEST_REPEAT=ON runs each test shard of the optimised build with --gtest_repeat=2. GAME_UNITY_BATCH sets how
# many files of a folder compile as one unit: 4 by default, so that an edited file rebuilds within the incremental
# budget; CI's clean builds take 8, a fifth less work (a batch of 8 is two of 4, so what meets in one of 4 meets
# there too).
#   default     the options a fresh clone gets from a plain `cmake -S . -B build/default` (a player's build without
#               the developer tools, static libraries, warnings not errors): what a new user builds and tests
#
# build_jobs prints the compile jobs the machine takes: one a core, and no more than one per 2 GB of the memory
# free now (MemAvailable; at least one). The heaviest units, the composed client's tests in batches of eight, peak
# at about 1.4 GB each in the optimised build and more with full debug information, and a second build beside one
# that took every core was killed for memory. GAME_BUILD_JOBS sets the figure outright.
build_jobs() {
  if [[ -n ${GAME_BUILD_JOBS:-} ]]; then
    echo "$GAME_BUILD_JOBS"
    return
  fi
  local cores free_kb by_memory
  cores=$(nproc)
  free_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
  by_memory=$(( ${free_kb:-0} / (2 * 1024 * 1024) ))
  ((by_memory >= 1)) || by_memory=1
  [[ -n $free_kb ]] || by_memory=$cores
  echo $((by_memory < cores ? by_memory : cores))
}

configure_build() {
  local mode=$1 config
  case "$mode" in
    asan)
      build=${BUILD_DIR:-build/asan}
      config=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
              -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DGAME_SANITIZE=ON
              -DGAME_TEST_REPEAT=OFF -DGAME_FUZZERS=ON -DGAME_BENCHMARKS=OFF) ;;
    optimised)
      build=${BUILD_DIR_OPTIMISED:-build/opt}
      config=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
              -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
              -DGAME_SANITIZE=OFF -DGAME_TEST_REPEAT="${GAME_TEST_REPEAT:-OFF}") ;;
    clang)
      build=${BUILD_DIR_CLANG:-build/clang}
      config=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
              -DGAME_SANITIZE=OFF -DGAME_BENCHMARKS=OFF) ;;
    default)
      build=${BUILD_DIR_DEFAULT:-build/default}
      cmake -S . -B "$build" -G Ninja >/dev/null
      return ;;
    *)
      echo "configure_build: unknown build $mode (asan, optimised, clang or default)" >&2
      return 2 ;;
  esac
  cmake -S . -B "$build" -G Ninja "${config[@]}" -DGAME_WERROR=ON -DGAME_SHARED_LIBS=ON -DGAME_DEV_TOOLS=ON \
    -DGAME_UNITY_BATCH="${GAME_UNITY_BATCH:-4}" >/dev/null
}
