#!/usr/bin/env bash
# Fails on a mention of the system's areas by number or by the design text's section names in the docs, the README, CONTRIBUTING.md and
# src/: an area is named by what it does (the shop, the lock-step battle), never by a number of a document outside
# this tree. Prints file:line and the line for every mention. Needs bash and grep only.
set -uo pipefail
cd "$(dirname "$0")/.."

pattern='\b[Ss]ubsystems? [0-9]+\b|\b[Pp]arts? [0-9]+\.[0-9]+\b|piece-[0-9]{2}|\bthe Parts?\b'
paths=(docs README.md CONTRIBUTING.md src)
existing=()
for p in "${paths[@]}"; do [[ -e $p ]] && existing+=("$p"); done

if hits=$(grep -rnE "$pattern" "${existing[@]}"); then
  echo "$hits"
  echo "check-wording: $(wc -l <<<"$hits") mention(s) of an area by number or by an outside document's section names; name the area by what it does"
  exit 1
fi
echo "check-wording: ${existing[*]} name their areas by what they do"
