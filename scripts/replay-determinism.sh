#!/usr/bin/env bash
# The lock-step check: the combat replay program replays a recorded duel, runs the headless AI fight (AI choices,
# hits, buffs, deaths) and a PVE fight (AI slimes placed by a PVE level's router) in the g++ -O0 (sanitizer) build, the g++ -O2 build and a clang -O2 build of that one program,
# and the three digest streams must be identical.
# Run after scripts/test.sh, which made the two g++ builds.
set -euo pipefail
cd "$(dirname "$0")/.."
gcc_o0=${BUILD_DIR:-build/asan}
gcc_o2=${BUILD_DIR_OPTIMISED:-build/opt}
clang_o2=${REPLAY_CLANG_BUILD_DIR:-build/replay-clang}
CC=clang CXX=clang++ cmake -S . -B "$clang_o2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DCMAKE_C_FLAGS_RELEASE=-O2 -DGAME_SANITIZE=OFF -DGAME_BENCHMARKS=OFF >/dev/null
cmake --build "$gcc_o0" --target combat_replay
cmake --build "$gcc_o2" --target combat_replay
cmake --build "$clang_o2" -j "$(nproc)" --target combat_replay
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
for build in "$gcc_o0" "$gcc_o2" "$clang_o2"; do
  "$build/combat_replay" data/bundles/data data/samples/replay/duel.inputs >"$build/replay.digests"
done
status=0
for build in "$gcc_o2" "$clang_o2"; do
  if ! cmp -s "$gcc_o0/replay.digests" "$build/replay.digests"; then
    echo "replay-determinism: $build differs from $gcc_o0 from frame:" >&2
    diff "$gcc_o0/replay.digests" "$build/replay.digests" | head -n 3 >&2
    status=1
  fi
done
((status == 0)) && echo "replay-determinism: $(wc -l <"$gcc_o0/replay.digests") frames identical in the three builds"
exit $status
