#!/usr/bin/env bash
# Checks the layering of src/ (docs/ARCHITECTURE.md, "Layers"): a file may include its own layer and the layers
# below it, never one above. A lower layer reaches a higher one only through a hook that the higher one binds
# from its registration. tests/, bench/, fuzz/ and apps/ may include anything and are not checked.
#
# Combat, the largest layer, has an order of its own folders, checked the same way: a file of src/combat includes
# its own folder of combat and those below it. The simulation reaches its view, and the state machine its owner,
# through an interface or a hook it declares and the higher folder implements or binds.
#
# The features have an order of their folders too, one table in src/features/FeatureOrder.def, checked the same
# way: a feature includes its own folder and those below it, so no two features include each other. A lower feature
# reaches a higher one through a hook it declares and the higher one binds in its registration, or a module event.
#
# Fails with file:line, the include and the two layers (or folders) for every upward include, and for a folder of
# src/, src/combat or src/features that is not in its table. Needs bash and grep only.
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

# The feature folders, bottom to top (src/features/FeatureOrder.def, one FEATURE_ORDER(folder) a line).
FEATURE_TABLE=src/features/FeatureOrder.def
mapfile -t FEATURES < <(sed -nE 's/^FEATURE_ORDER\(([A-Za-z0-9_]+)\).*/\1/p' "$FEATURE_TABLE")

declare -A rank
for i in "${!LAYERS[@]}"; do rank[${LAYERS[$i]}]=$i; done
declare -A combat_rank
for i in "${!COMBAT[@]}"; do combat_rank[${COMBAT[$i]}]=$i; done

declare -A feature_rank
for i in "${!FEATURES[@]}"; do feature_rank[${FEATURES[$i]}]=$i; done
declare -A feature_edge

# Sets `folder` to the folder of $1 (combat or features) that the path $2, below src/$1/ (or $1/), is in; "(top)"
# for the files directly in src/$1 (for the features, the registration of them all).
sub_folder() {
  local rest=${2#*"$1"/}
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
# Every folder below $1 has a place in the table whose ranks the array named $2 holds ($3 names the table).
check_tabled() {
  local -n ranks=$2
  local dir folder
  for dir in "$1"/*/; do
    folder=${dir#"$1"/}
    folder=${folder%/}
    if [[ -z ${ranks[$folder]+set} ]]; then
      echo "check-layers: $1/$folder is not in $3; give it its place in the order"
      failed=$((failed + 1))
    fi
  done
}
check_tabled src rank "the layer table of scripts/check-layers.sh"
check_tabled src/combat combat_rank "combat's table of scripts/check-layers.sh"
check_tabled src/features feature_rank "the feature order of $FEATURE_TABLE"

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
    sub_folder combat "$file"
    inner_from=$folder
    sub_folder combat "$target"
    inner_to=$folder
    [[ -n ${combat_rank[$inner_to]+set} ]] || continue  # a header that does not exist; the compiler says so
    ((combat_rank[$inner_to] > combat_rank[$inner_from])) || continue
    echo "$file:$line: upward include of \"$target\": combat/$inner_from may not use combat/$inner_to;" \
      "declare an interface or a hook in combat/$inner_from that combat/$inner_to implements or binds"
    failed=$((failed + 1))
  elif [[ $from == features && $to == features ]]; then
    sub_folder features "$file"
    inner_from=$folder
    sub_folder features "$target"
    inner_to=$folder
    [[ $inner_from != "(top)" && $inner_to != "(top)" && $inner_from != "$inner_to" ]] || continue
    [[ -n ${feature_rank[$inner_to]+set} && -n ${feature_rank[$inner_from]+set} ]] || continue  # reported above
    feature_edge["$inner_from>$inner_to"]=1
    ((feature_rank[$inner_to] > feature_rank[$inner_from])) || continue
    echo "$file:$line: upward include of \"$target\": the feature $inner_from may not use $inner_to ($FEATURE_TABLE);" \
      "declare a hook in $inner_from that $inner_to binds from its registration, send a module event, or move the" \
      "shared declaration down"
    failed=$((failed + 1))
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' --include='*.def' --include='*.in' \
           '^[[:space:]]*#[[:space:]]*include' src)

# An upward include fails above, so two features that include each other fail there already; this names the pair.
for e in "${!feature_edge[@]}"; do
  a=${e%%>*}
  b=${e#*>}
  if [[ $a < $b && -n ${feature_edge["$b>$a"]+set} ]]; then
    echo "check-layers: the features $a<->$b include each other; choose the direction once and let the lower one" \
      "reach the higher one through a hook or a module event"
    failed=$((failed + 1))
  fi
done

if ((failed > 0)); then
  echo "check-layers: $failed violation(s) of the layer order: ${LAYERS[*]}; combat: ${COMBAT[*]};" \
    "features: ${FEATURES[*]}; no presentation (${PRESENTATION[*]}) in the layers up to $LOGIC_TOP"
  exit 1
fi
echo "check-layers: $checked includes of the game's folders keep the order: ${LAYERS[*]}; combat: ${COMBAT[*]};" \
  "features: ${FEATURES[*]}; no presentation (${PRESENTATION[*]}) in the layers up to $LOGIC_TOP"
