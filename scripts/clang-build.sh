#!/usr/bin/env bash
# The fuzzing build (build/fuzz): clang -O2 with AddressSanitizer + UndefinedBehaviorSanitizer and the libFuzzer
# targets, for campaigns (scripts/fuzz-campaign.sh). Sourced; configure_fuzz_build [DIR] configures it with these
# very options every time, so a campaign never rebuilds for another. Line tables are debug information enough for
# a sanitizer's or a fuzzer's stack trace.
#
# configure_fuzz_ub_build [DIR] (build/fuzz-ub): the same without AddressSanitizer, for a campaign's throughput
# (UndefinedBehaviorSanitizer and the coverage feedback stay; it runs some four times as many inputs a second).
clang_build_dir=${FUZZ_BUILD_DIR:-build/fuzz}
clang_ub_build_dir=${FUZZ_UB_BUILD_DIR:-build/fuzz-ub}
configure_fuzz_build() {
  local dir=${1:-$clang_build_dir}
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DGAME_FUZZERS=ON -DGAME_LIBFUZZER=ON -DGAME_SANITIZE=ON -DGAME_BENCHMARKS=OFF >/dev/null
}
configure_fuzz_ub_build() {
  local dir=${1:-$clang_ub_build_dir}
  local ub="-fsanitize=undefined -fno-sanitize-recover=undefined -fno-sanitize=function -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DCMAKE_CXX_FLAGS="$ub" -DCMAKE_C_FLAGS="$ub" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=undefined -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=undefined \
    -DGAME_FUZZERS=ON -DGAME_LIBFUZZER=ON -DGAME_SANITIZE=OFF -DGAME_BENCHMARKS=OFF >/dev/null
}
