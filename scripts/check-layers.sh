#!/usr/bin/env bash
# Checks the layering of src/ (docs/ARCHITECTURE.md, "Layers"): a file may include its own layer and the layers
# below it, never one above. A lower layer reaches a higher one only through a hook that the higher one binds
# from its registration. tests/, bench/, fuzz/ and apps/ may include anything and are not checked.
#
# Fails with file:line, the include and the two layers for every upward include, and for a folder of src/ that
# is not in the table below. Needs bash and grep only.
set -uo pipefail
cd "$(dirname "$0")/.."

# The layers, bottom to top: the one table of the order. A layer is a folder of src/ with everything under it
# (combat holds combat/action and combat/view; features holds one folder per feature).
LAYERS=(engine core util config_xml boot net devserver ui settings level combat stage features tools game)

declare -A rank
for i in "${!LAYERS[@]}"; do rank[${LAYERS[$i]}]=$i; done

failed=0
checked=0

for entry in src/*; do
  if [[ -f $entry ]]; then
    echo "check-layers: $entry lies outside every layer; files of src/ live in a layer's folder"
    failed=$((failed + 1))
  fi
done
for dir in src/*/; do
  folder=${dir#src/}
  folder=${folder%/}
  if [[ -z ${rank[$folder]+set} ]]; then
    echo "check-layers: src/$folder is not in the layer table of scripts/check-layers.sh; give it its place in the order"
    failed=$((failed + 1))
  fi
done

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]'
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  [[ $text =~ $include_re ]] || continue
  target=${BASH_REMATCH[1]}
  [[ $target == */* ]] || continue  # the standard library and libraries without a folder
  to=${target%%/*}
  [[ -n ${rank[$to]+set} ]] || continue  # not a folder of src/ (library headers such as <openssl/evp.h>)
  from=${file#src/}
  from=${from%%/*}
  [[ -n ${rank[$from]+set} ]] || continue  # reported above
  checked=$((checked + 1))
  if ((rank[$to] > rank[$from])) && [[ $from == engine ]]; then
    echo "$file:$line: upward include of \"$target\": the engine layer stands in for the platform and uses nothing of the game ($to)"
    failed=$((failed + 1))
  elif ((rank[$to] > rank[$from])); then
    echo "$file:$line: upward include of \"$target\": $from (layer $((rank[$from] + 1))) may not use $to (layer $((rank[$to] + 1)));" \
      "let $to bind a hook of $from from its registration, or move the code to the layer whose things it uses"
    failed=$((failed + 1))
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' --include='*.def' --include='*.in' \
           '^[[:space:]]*#[[:space:]]*include' src)

if ((failed > 0)); then
  echo "check-layers: $failed violation(s) of the layer order: ${LAYERS[*]}"
  exit 1
fi
echo "check-layers: $checked includes of the game's folders keep the order: ${LAYERS[*]}"
