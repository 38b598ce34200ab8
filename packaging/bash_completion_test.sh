#!/usr/bin/env bash
# Completes command lines with the bash completion of lqxgen, as bash would on TAB, and compares
# the candidates with what a user expects: options, a file after -o, folders elsewhere.
# usage: bash_completion_test.sh LQXGEN COMPLETION_FILE WORK_FOLDER
set -uo pipefail
export LC_ALL=C  # one sort order for the expected and the completed lists
lqxgen=$1
completion=$2
work=$3

rm -rf "$work"
mkdir -p "$work/chara" "$work/charb" "$work/-odd"
touch "$work/chart.txt"
cd "$work" || exit 1
# shellcheck source=/dev/null
source "$completion"

# complete WORD...: the candidates for the last word, one a line, sorted.
complete_words() {
  COMP_WORDS=("$lqxgen" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _lqxgen "$lqxgen" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

failures=0
# line typed after "lqxgen" | expected candidates
while IFS='|' read -r typed expected; do
  read -ra words <<<"$typed"
  # A line ending in a space completes an empty word.
  [[ $typed == *' ' ]] && words+=("")
  got=$(complete_words "${words[@]}")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: lqxgen $typed<TAB> gave '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
done <<'EOF_CASES'
--f|--force --fps
--for|--force
--clip ch|chara charb chart.txt
--v|--version
ch|chara charb
chara |-odd chara charb
-o ch|chara charb chart.txt
--output ch|chara charb chart.txt
--output = ch|chara charb chart.txt
--song ch|chara charb chart.txt
--song = ch|chara charb chart.txt
-f -- -|-odd
-- chara -|-odd
EOF_CASES

# A bare "-" offers every option --help lists.
every_option=$("$lqxgen" --help | sed -n 's/^ \{1,\}\(-[^ ].*\)$/\1/p' | sed 's/  .*//' |
  grep -o -- '-[-[:alnum:]]*' | sort | paste -sd' ')
got=$(complete_words -)
if [ "$got" != "$every_option" ]; then
  echo "FAIL: lqxgen -<TAB> gave '$got', expected every option of --help: '$every_option'"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "bash completion: all cases pass"
