#!/usr/bin/env bash
# The lock-step check, in the clang -O0 sanitizer build, the g++ -O2 build and a clang -O2 build without
# sanitizers (scripts/build-config.sh):
# - the combat replay program replays a recorded duel, runs the headless AI fight (AI choices, hits, buffs, deaths)
#   and a PVE fight (AI slimes placed by a PVE level's router);
# - the composed client plays the sample PVE stage from its start request to its result (the PveStage test of
#   tests_lockstep, which writes the digest of each of its frames to the file named by PVE_STAGE_DIGESTS);
# - two composed clients fight a PVP duel with their pets under AI through the room server (the PvpDuel test of
#   tests_lockstep, which writes the digest of each room frame to PVP_DUEL_DIGESTS and its state lines to
#   PVP_DUEL_STATES; docs/desync.md).
# Each digest stream must be identical in the three builds. Run after scripts/test.sh, which made the first two;
# the third has only the two programs it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-config.sh
configure_build asan
sanitizer_o0=$build
configure_build optimised
gcc_o2=$build
configure_build clang
clang_o2=$build
builds=("$sanitizer_o0" "$gcc_o2" "$clang_o2")
targets=(combat_replay tests_lockstep)
cmake --build "$sanitizer_o0" --target "${targets[@]}"
cmake --build "$gcc_o2" --target "${targets[@]}"
cmake --build "$clang_o2" -j "$(nproc)" --target "${targets[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for build in "${builds[@]}"; do
  "$build/combat_replay" data/bundles/data data/samples/replay/duel.inputs >"$build/replay.digests"
  rm -f "$build/pve-stage.digests"
  if ! PVE_STAGE_DIGESTS="$build/pve-stage.digests" "$build/tests_lockstep" --gtest_filter='PveStage.*' --gtest_brief=1 \
    >"$build/pve-stage.log" 2>&1; then
    cat "$build/pve-stage.log" >&2
    echo "replay-determinism: the sample PVE stage failed in $build" >&2
    exit 1
  fi
  if [[ ! -s "$build/pve-stage.digests" ]]; then
    echo "replay-determinism: the sample PVE stage wrote no digests in $build" >&2
    exit 1
  fi
  rm -f "$build/pvp-duel.digests" "$build/pvp-duel.states"
  if ! PVP_DUEL_DIGESTS="$build/pvp-duel.digests" PVP_DUEL_STATES="$build/pvp-duel.states" "$build/tests_lockstep" \
    --gtest_filter='PvpDuel.*' --gtest_brief=1 >"$build/pvp-duel.log" 2>&1; then
    cat "$build/pvp-duel.log" >&2
    echo "replay-determinism: the PVP duel failed in $build" >&2
    exit 1
  fi
  if [[ ! -s "$build/pvp-duel.digests" ]]; then
    echo "replay-determinism: the PVP duel wrote no digests in $build" >&2
    exit 1
  fi
done

# compare NAME FILE: FILE of each other build against the sanitizer build's; prints the first differing frame.
status=0
compare() {
  local name=$1 file=$2 build first
  for build in "$gcc_o2" "$clang_o2"; do
    if cmp -s "$sanitizer_o0/$file" "$build/$file"; then continue; fi
    # paste pads the shorter stream with empty lines, so a missing frame shows as a difference too.
    first=$(paste -d '|' "$sanitizer_o0/$file" "$build/$file" | grep -n -v -m 1 '^\(.*\)|\1$' | cut -d: -f1 || true)
    echo "replay-determinism: the $name in $build differs from $sanitizer_o0 from line ${first:-?} (frame index, digest):" >&2
    if [[ -n "$first" ]]; then
      echo "  $sanitizer_o0: $(sed -n "${first}p" "$sanitizer_o0/$file")" >&2
      echo "  $build: $(sed -n "${first}p" "$build/$file")" >&2
    fi
    echo "  $(wc -l <"$sanitizer_o0/$file") and $(wc -l <"$build/$file") lines" >&2
    if [[ -n "${states:-}" && -s "$sanitizer_o0/$states" && -s "$build/$states" ]]; then
      echo "  $("$sanitizer_o0/combat_replay" --diff "$sanitizer_o0/$states" "$build/$states" || true)" >&2
    fi
    status=1
    return
  done
  echo "replay-determinism: the $name: $(wc -l <"$sanitizer_o0/$file") frames identical in the three builds"
}
compare "combat replay" replay.digests
compare "sample PVE stage" pve-stage.digests
states=pvp-duel.states compare "PVP duel" pvp-duel.digests
exit $status
