#!/usr/bin/env bash
# Minimises the checked-in fuzz corpora without a campaign: each corpus is merged into an empty folder by its
# libFuzzer target, keeping only the inputs that add coverage (scripts/fuzz-minimise-lib.sh). Builds the targets in
# the fuzzing build of scripts/clang-build.sh (build/fuzz unless FUZZ_BUILD_DIR is set).
#   bash scripts/fuzz-minimise.sh                 every corpus
#   FUZZ_TARGETS="format image" bash scripts/fuzz-minimise.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-build.sh
source scripts/fuzz-minimise-lib.sh
build=$clang_build_dir
[ -n "${FUZZ_NO_BUILD:-}" ] || { configure_fuzz_build "$build" && cmake --build "$build" -j "${FUZZ_JOBS:-3}" --target fuzzers; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fuzz_targets
failed=()
for name in "${targets[@]}"; do
  before=$(find fuzz/corpus/"$name" -type f | wc -l)
  if minimise_corpus "$build/fuzz/fuzz_$name" fuzz/corpus/"$name" "$build/minimise/$name" "$build/minimise/$name.log"; then
    echo "fuzz-minimise: $name $before -> $(find fuzz/corpus/"$name" -type f | wc -l) inputs"
  else
    echo "fuzz-minimise: $name failed; its corpus is unchanged ($build/minimise/$name.log)" >&2
    failed+=("$name")
  fi
done
((${#failed[@]} == 0))
