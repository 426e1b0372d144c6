#!/usr/bin/env bash
# Builds the libFuzzer targets in the clang build (clang -O2, ASan + UBSan; scripts/clang-build.sh) and runs each over its
# checked-in corpus once: a regression test of seconds, not a fuzzing campaign. A crash, a sanitizer report or
# an input over the time or memory limit fails it. Longer runs: build/fuzz/fuzz/fuzz_<name> fuzz/corpus/<name>.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-build.sh
build=$clang_build_dir
configure_clang_build "$build"
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target fuzzers
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="$build/fuzz/fuzz_$name"
  if [ ! -x "$target" ]; then
    echo "fuzz-regress: no target for corpus $corpus" >&2
    failed+=("$name")
    continue
  fi
  if "$target" -runs=0 -timeout=10 -rss_limit_mb=2048 "$corpus" >"$build/fuzz/$name.log" 2>&1; then
    echo "fuzz-regress: $name: $(find "$corpus" -type f | wc -l) inputs ok"
  else
    echo "fuzz-regress: $name FAILED; its log:" >&2
    tail -n 40 "$build/fuzz/$name.log" >&2
    failed+=("$name")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz-regress: failed: ${failed[*]}" >&2
  exit 1
fi
