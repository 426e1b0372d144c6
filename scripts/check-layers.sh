#!/usr/bin/env bash
# Checks the layering of src/ (docs/ARCHITECTURE.md, "Layers"): a file may include its own layer and the layers
# below it, never one above. A lower layer reaches a higher one only through a hook that the higher one binds
# from its registration. tests/, bench/, fuzz/ and apps/ may include anything and are not checked.
#
# Combat, the largest layer, has an order of its own folders, checked the same way: a file of src/combat includes
# its own folder of combat and those below it. The simulation reaches its view, and the state machine its owner,
# through an interface or a hook it declares and the higher folder implements or binds.
#
# Fails with file:line, the include and the two layers (or folders) for every upward include, and for a folder of
# src/ or src/combat that is not in its table below. Needs bash and grep only.
set -uo pipefail
cd "$(dirname "$0")/.."

# The layers, bottom to top: the one table of the order. A layer is a folder of src/ with everything under it
# (combat holds its folders, in an order of their own below; features holds one folder per feature).
LAYERS=(engine core util config_xml boot net devserver ui settings level combat stage features tools game)

# Combat's folders, bottom to top: the expressions, the collision world and the state machine with the action
# records; the creature; the monsters and pets, damage, buffs, the AI, and the hit resolution and frame events; the
# scene triggers; the move-set assets and the record forms; the battle levels. "(top)" stands for the files directly
# in src/combat (the logic's registration), which use every folder of the logic. The presentation (view) is above
# them all: it binds what the logic and the levels declare for it.
COMBAT=(expression collision action creature monster damage buff ai attack scene assets forms levels "(top)" view)

# The fight's logic is every layer up to LOGIC_TOP without the presentation folders: the library game_logic, which the
# lock-step replay program links alone. No file of it includes a presentation header.
LOGIC_TOP=stage PRESENTATION=(combat/view)

declare -A rank
for i in "${!LAYERS[@]}"; do rank[${LAYERS[$i]}]=$i; done
declare -A combat_rank
for i in "${!COMBAT[@]}"; do combat_rank[${COMBAT[$i]}]=$i; done

# Sets `folder` to the folder of combat that a path below src/combat/ (or combat/) is in.
combat_folder() {
  local rest=${1#*combat/}
  if [[ $rest == */* ]]; then folder=${rest%%/*}; else folder="(top)"; fi
}

# True when a path below src/ (or an include) lies in a presentation folder.
in_presentation() {
  local p
  for p in "${PRESENTATION[@]}"; do [[ $1 == "$p"/* ]] && return 0; done
  return 1
}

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
for dir in src/combat/*/; do
  folder=${dir#src/combat/}
  folder=${folder%/}
  if [[ -z ${combat_rank[$folder]+set} ]]; then
    echo "check-layers: src/combat/$folder is not in combat's table of scripts/check-layers.sh; give it its place in the order"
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
  elif ((rank[$from] <= rank[$LOGIC_TOP])) && in_presentation "$target" && ! in_presentation "${file#src/}"; then
    echo "$file:$line: include of \"$target\": the fight's logic (the layers up to $LOGIC_TOP) may not use its presentation;" \
      "declare a hook in the logic that the presentation's registration binds"
    failed=$((failed + 1))
  elif [[ $from == combat && $to == combat ]]; then
    combat_folder "$file"
    inner_from=$folder
    combat_folder "$target"
    inner_to=$folder
    [[ -n ${combat_rank[$inner_to]+set} ]] || continue  # a header that does not exist; the compiler says so
    ((combat_rank[$inner_to] > combat_rank[$inner_from])) || continue
    echo "$file:$line: upward include of \"$target\": combat/$inner_from may not use combat/$inner_to;" \
      "declare an interface or a hook in combat/$inner_from that combat/$inner_to implements or binds"
    failed=$((failed + 1))
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' --include='*.def' --include='*.in' \
           '^[[:space:]]*#[[:space:]]*include' src)

if ((failed > 0)); then
  echo "check-layers: $failed violation(s) of the layer order: ${LAYERS[*]}; combat: ${COMBAT[*]};" \
    "no presentation (${PRESENTATION[*]}) in the layers up to $LOGIC_TOP"
  exit 1
fi
echo "check-layers: $checked includes of the game's folders keep the order: ${LAYERS[*]}; combat: ${COMBAT[*]};" \
  "no presentation (${PRESENTATION[*]}) in the layers up to $LOGIC_TOP"
