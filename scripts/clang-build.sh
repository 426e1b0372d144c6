#!/usr/bin/env bash
# The fuzzing build (build/fuzz): clang -O2 with AddressSanitizer + UndefinedBehaviorSanitizer and the libFuzzer
# targets, for campaigns (scripts/fuzz-campaign.sh). Sourced; configure_fuzz_build [DIR] configures it with these
# very options every time, so a campaign never rebuilds for another. Line tables are debug information enough for
# a sanitizer's or a fuzzer's stack trace.
clang_build_dir=${FUZZ_BUILD_DIR:-build/fuzz}
configure_fuzz_build() {
  local dir=${1:-$clang_build_dir}
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DGAME_FUZZERS=ON -DGAME_LIBFUZZER=ON -DGAME_SANITIZE=ON -DGAME_BENCHMARKS=OFF >/dev/null
}
