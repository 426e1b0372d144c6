#!/usr/bin/env bash
# Checks that the C++ sources of src/, apps/, tests/ and bench/ are formatted as .clang-format says: runs
# `clang-format --dry-run --Werror` over every tracked .h and .cpp there and prints the files that differ.
# With --fix it rewrites them in place instead. Needs clang-format 14 (CLANG_FORMAT names another binary).
set -uo pipefail
cd "$(dirname "$0")/.."

fix=0
[[ ${1:-} == --fix ]] && fix=1

tool=${CLANG_FORMAT:-}
if [[ -z $tool ]]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then tool=$candidate; break; fi
  done
fi
if [[ -z $tool ]]; then
  echo "check-format: clang-format not found (install clang-format-14 or set CLANG_FORMAT)"
  exit 2
fi

mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'apps/*.h' 'apps/*.cpp' 'tests/*.h' 'tests/*.cpp' \
                                     'bench/*.h' 'bench/*.cpp')
if (( fix )); then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$tool" -i --style=file
  echo "check-format: formatted ${#files[@]} files"
  exit 0
fi

# Fifty files a call (a process a file costs more than the check); a batch that differs is checked again a file a
# call, so that the list names exactly the files that differ.
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 50 -P "$(nproc)" sh -c '"$0" --dry-run --Werror --style=file "$@" >/dev/null 2>&1 ||
    for f; do "$0" --dry-run --Werror --style=file "$f" >/dev/null 2>&1 || echo "$f"; done' "$tool" |
  sort)
if (( ${#differ[@]} )); then
  printf '%s\n' "${differ[@]}"
  echo "check-format: ${#differ[@]} of ${#files[@]} files differ from .clang-format; bash scripts/check-format.sh --fix formats them"
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
