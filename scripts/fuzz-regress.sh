#!/usr/bin/env bash
# Runs each fuzz target over its checked-in corpus once: a regression test of seconds, not a fuzzing campaign. A
# crash, a sanitizer report or an input over the time or memory limit fails it. The targets are built in the
# sanitizer build (clang -O0, ASan + UBSan, build/asan; scripts/build-config.sh) with a driver that runs saved
# inputs, and each corpus is a test there (label "fuzz"), so scripts/test.sh runs them too. Campaigns, with
# libFuzzer in the fuzzing build: scripts/fuzz-campaign.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-config.sh
configure_build asan
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target fuzzers
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Every corpus in the tree has its target's test: a corpus with no target fails here.
missing=()
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  [[ -x "$build/fuzz/fuzz_$name" ]] || missing+=("$name")
done
if ((${#missing[@]})); then
  echo "fuzz-regress: no target for the corpora of: ${missing[*]}" >&2
  exit 1
fi
ctest --test-dir "$build" -L fuzz --output-on-failure -j "${FUZZ_JOBS:-$(nproc)}" --timeout 900
