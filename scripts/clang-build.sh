#!/usr/bin/env bash
# The one clang build (build/fuzz): clang -O2 with AddressSanitizer + UndefinedBehaviorSanitizer and the libFuzzer
# targets. The fuzz regression's targets and the lock-step check's clang digests are both built in it, so clang
# compiles the library once. Sourced by scripts/fuzz-regress.sh and scripts/replay-determinism.sh, which configure
# it with these very options, so that neither makes the other rebuild. Line tables are debug information enough
# for a sanitizer's or a fuzzer's stack trace.
clang_build_dir=${FUZZ_BUILD_DIR:-build/fuzz}
configure_clang_build() {
  local dir=${1:-$clang_build_dir}
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DGAME_FUZZERS=ON -DGAME_SANITIZE=ON -DGAME_BENCHMARKS=OFF >/dev/null
}
