# The client's options and a play file checked before anything is built, by the rules the client's own parser keeps:
# apps/client/ClientOptions.def and src/tools/client/PlaySteps.def, read from the tree. Sourced by scripts/run.sh from
# the project root; each check prints why to stdout and returns 1 when it refuses.

# A text of a .def entry as it stands in its quotes.
def_text() {
  local s=$1
  s=${s//\\\"/\"}
  printf '%s' "${s//\\\\/\\}"
}

# The client's options: option_kind[NAME] ("" for a flag), option_shape, option_wants; the runs, road options,
# clashes and needs in order.
load_client_options() {
  declare -gA option_kind=() option_shape=() option_wants=() run_what=()
  runs=() road_options=() clashes=() needs=()
  local line
  while IFS= read -r line; do
    if [[ $line =~ ^CLIENT_FLAG\(\"([^\"]+)\"\)$ ]]; then
      option_kind[${BASH_REMATCH[1]}]=""
    elif [[ $line =~ ^CLIENT_VALUE\(\"([^\"]+)\",\ \"([a-z]+)\",\ \"(.*)\",\ \"(.*)\"\)$ ]]; then
      option_kind[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
      option_shape[${BASH_REMATCH[1]}]=$(def_text "${BASH_REMATCH[3]}")
      option_wants[${BASH_REMATCH[1]}]=$(def_text "${BASH_REMATCH[4]}")
    elif [[ $line =~ ^CLIENT_RUN\(\"([^\"]+)\",\ \"(.*)\"\)$ ]]; then
      runs+=("${BASH_REMATCH[1]}")
      run_what[${BASH_REMATCH[1]}]=$(def_text "${BASH_REMATCH[2]}")
    elif [[ $line =~ ^CLIENT_ROAD\(\"([^\"]+)\"\)$ ]]; then
      road_options+=("${BASH_REMATCH[1]}")
    elif [[ $line =~ ^CLIENT_(CLASH|NEEDS)\(\"([^\"]+)\",\ \"([^\"]+)\",\ \"(.*)\"\)$ ]]; then
      local entry=("${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" "$(def_text "${BASH_REMATCH[4]}")")
      if [[ ${BASH_REMATCH[1]} == CLASH ]]; then clashes+=("${entry[@]}"); else needs+=("${entry[@]}"); fi
    fi
  done <apps/client/ClientOptions.def
}

# Whether a value fits its option's rule, as the client's parser tries it.
option_fits() {
  local name=$1 value=$2 kind=${option_kind[$1]} shape=${option_shape[$1]}
  [[ $kind == text ]] && return 0
  [[ -z $shape ]] && { [[ -n $value ]]; return; }
  local LC_ALL=C re="^($shape)\$"
  ((${#value} <= 32)) && [[ $value =~ $re ]]
}

# The rules between the options given (each once or more in "$@"): why they cannot go together, or nothing.
options_clash() {
  local -A has=()
  local name run="" r n i any alternative
  for name in "$@"; do has[$name]=1; done
  for r in "${runs[@]}"; do
    [[ -n ${has[$r]:-} ]] || continue
    if [[ -n $run ]]; then
      echo "$run and $r are two different runs: $run ${run_what[$run]}, $r ${run_what[$r]}"
      return 1
    fi
    run=$r
  done
  for r in "${road_options[@]}"; do
    if [[ -n $run && -n ${has[$r]:-} ]]; then
      echo "$r goes with the road, which $run replaces: $run ${run_what[$run]}"
      return 1
    fi
  done
  for ((i = 0; i < ${#clashes[@]}; i += 3)); do
    if [[ -n ${has[${clashes[i]}]:-} && -n ${has[${clashes[i + 1]}]:-} ]]; then
      echo "${clashes[i + 2]}"
      return 1
    fi
  done
  for ((i = 0; i < ${#needs[@]}; i += 3)); do
    [[ -n ${has[${needs[i]}]:-} ]] || continue
    any=0
    IFS='|' read -r -a n <<<"${needs[i + 1]}"
    for alternative in "${n[@]}"; do [[ -n ${has[$alternative]:-} ]] && any=1; done
    if ((!any)); then
      echo "${needs[i + 2]}"
      return 1
    fi
  done
  return 0
}

# The steps of a play file: their words, whole-line shapes (written out) and what a line that does not fit is told.
load_play_steps() {
  local line name again
  local -A piece=()
  step_words=() step_shapes=() step_wants=() nesting=() longest_line=0
  shopt -u patsub_replacement 2>/dev/null || true
  while IFS= read -r line; do
    if [[ $line =~ ^PLAY_PIECE\(([A-Z]+),\ \"(.*)\"\)$ ]]; then
      piece[${BASH_REMATCH[1]}]=$(def_text "${BASH_REMATCH[2]}")
    elif [[ $line =~ ^PLAY_STEP\(\"([^\"]+)\",\ \"(.*)\",\ \"(.*)\"\)$ ]]; then
      step_words+=("${BASH_REMATCH[1]}")
      step_shapes+=("$(def_text "${BASH_REMATCH[2]}")")
      step_wants+=("$(def_text "${BASH_REMATCH[3]}")")
    elif [[ $line =~ ^PLAY_NESTING\(\"(.*)\",\ \"(.*)\",\ \"(.*)\",\ \"(.*)\",\ \"(.*)\"\)$ ]]; then
      nesting=("${BASH_REMATCH[@]:1}")
    elif [[ $line =~ ^PLAY_LONGEST_LINE\(([0-9]+)\)$ ]]; then
      longest_line=${BASH_REMATCH[1]}
    fi
  done <src/tools/client/PlaySteps.def
  # The short forms written out as the client's parser writes them: {NAME} its piece in parentheses, then each
  # space one or more blanks.
  local i shape
  for i in "${!step_shapes[@]}"; do
    shape=${step_shapes[i]}
    again=1
    while ((again)); do
      again=0
      for name in "${!piece[@]}"; do
        [[ $shape == *"{$name}"* ]] || continue
        shape=${shape//"{$name}"/"(${piece[$name]})"}
        again=1
      done
    done
    step_shapes[i]=${shape// /[[:blank:]]+}
  done
}

# A play file's lines read as the client's parser reads them; its first bad line and why.
play_file_check() {
  local file=$1 raw line number=0 verb i found open=0 open_line=0 known nul re
  local LC_ALL=C
  # A NUL byte, which bash cannot read: its line, to compare with the first other bad byte's.
  nul=$(grep -naP -m1 '\x00' "$file" 2>/dev/null | cut -d: -f1 || true)
  while IFS= read -r raw || [[ -n $raw ]]; do
    number=$((number + 1))
    if [[ -n $nul ]] && ((number == nul)); then
      echo "line $number holds a control byte, which no text holds: a play file is text"
      return 1
    fi
    if ((${#raw} > longest_line)); then
      echo "line $number is longer than $longest_line bytes: a play file has a step a line"
      return 1
    fi
    line=$raw
    while [[ $line == [$' \t\r']* ]]; do line=${line:1}; done
    while [[ $line == *[$' \t\r'] ]]; do line=${line:0:${#line}-1}; done
    if [[ ${line//$'\t'/} == *[[:cntrl:]]* ]]; then
      echo "line $number holds a control byte, which no text holds: a play file is text"
      return 1
    fi
    [[ -z $line || $line == '#'* ]] && continue
    verb=${line%%[[:blank:]]*}
    found=-1
    for i in "${!step_words[@]}"; do [[ ${step_words[i]} == "$verb" ]] && found=$i; done
    if ((found < 0)); then
      known=$(printf ', %s' "${step_words[@]}")
      echo "line $number: unknown step '$verb' (the steps: ${known:2}) ('$line')"
      return 1
    fi
    re="^(${step_shapes[found]})\$"
    if ! [[ $line =~ $re ]]; then
      echo "line $number: ${step_wants[found]} ('$line')"
      return 1
    fi
    if [[ $verb == "${nesting[0]}" ]]; then
      ((open)) && { echo "line $number: ${nesting[2]} ('$line')"; return 1; }
      open=1 open_line=$number
    elif [[ $verb == "${nesting[1]}" ]]; then
      ((open)) || { echo "line $number: ${nesting[3]} ('$line')"; return 1; }
      open=0
    fi
  done <"$file"
  if ((open)); then
    echo "line $open_line: ${nesting[4]}"
    return 1
  fi
  return 0
}

# The campaign stages of the content the development server serves, in the order of its table.
content_stages() {
  grep -o '<item ID="[0-9]*"' data/bundles/data/config_taskinfos.xml 2>/dev/null | grep -o '[0-9][0-9]*' |
    paste -sd, - | sed 's/,/, /g'
}

# Whether the run can write the file: made when it is not there (and removed again), opened for writing when it is.
# Tried, not judged by the permission bits: root passes -w on a folder that no one can write.
output_writable() {
  local file=$1
  [[ -d $file ]] && { echo "it is a folder; it wants a file"; return 1; }
  [[ -d $(dirname "$file") ]] || { echo "its folder $(dirname "$file") does not exist"; return 1; }
  if [[ -e $file ]]; then
    { : >>"$file"; } 2>/dev/null || { echo "it cannot be written"; return 1; }
  else
    { : >"$file"; } 2>/dev/null || { echo "its folder $(dirname "$file") takes no file"; return 1; }
    rm -f "$file"
  fi
  return 0
}
