#!/usr/bin/env bash
# Sourced by the fuzzing scripts.
#
# fuzz_targets sets the array `targets`: the names in FUZZ_TARGETS, in that order, or every corpus of fuzz/corpus.
fuzz_targets() {
  targets=()
  if [ -n "${FUZZ_TARGETS:-}" ]; then
    read -r -a targets <<<"$FUZZ_TARGETS"
  else
    local corpus
    for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
  fi
}

# minimise_corpus TARGET CORPUS WORK LOG [MORE...] merges CORPUS (and the folders
# MORE) into the empty folder WORK with libFuzzer's -merge=1, which keeps only inputs that add coverage, and replaces
# CORPUS with the inputs of at most 4 kB it kept (larger ones stay in WORK). CORPUS is left as it was when the merge
# fails or keeps nothing.
minimise_corpus() {
  local target=$1 corpus=$2 work=$3 log=$4
  shift 4
  rm -rf "$work" && mkdir -p "$work" "$(dirname "$log")"
  "$target" -merge=1 -timeout=10 -rss_limit_mb=2048 "$work" "$corpus" "$@" >"$log" 2>&1 || return 1
  local kept=0 f
  for f in "$work"/*; do
    [ -e "$f" ] && [ "$(stat -c %s "$f")" -le 4096 ] && kept=$((kept + 1))
  done
  ((kept > 0)) || return 1
  find "$corpus" -type f -delete
  for f in "$work"/*; do
    [ -e "$f" ] && [ "$(stat -c %s "$f")" -le 4096 ] && cp "$f" "$corpus"/
  done
  return 0
}
