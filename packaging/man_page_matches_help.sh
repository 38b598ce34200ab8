#!/usr/bin/env bash
# Checks that the OPTIONS section of the manual page and lqxgen --help list the same options in
# the same words ("-o, --output FILE"): an option added to one and not the other fails here.
# usage: man_page_matches_help.sh LQXGEN PAGE
set -euo pipefail
lqxgen=$1
page=$2

# The option column of --help: the indented lines that start with "-", cut at the two spaces
# before the description.
help_options() {
  "$lqxgen" --help | sed -n 's/^ \{1,\}\(-[^ ].*\)$/\1/p' | sed -e 's/  .*//' -e 's/ *$//' | sort
}
# The tag line of every .TP item in OPTIONS, without font escapes, "\-" read as "-".
page_options() {
  awk '/^\.SH /{inside = ($2 == "OPTIONS")} inside && tag {print; tag = 0}
       inside && /^\.TP/{tag = 1}' "$page" | sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/ *$//' | sort
}

help_list=$(help_options)
page_list=$(page_options)
[ -n "$help_list" ] || { echo "FAIL: found no options in $lqxgen --help"; exit 1; }
[ -n "$page_list" ] || { echo "FAIL: found no options in the OPTIONS section of $page"; exit 1; }
if [ "$help_list" != "$page_list" ]; then
  echo "FAIL: the manual page and lqxgen --help list different options"
  only_help=$(comm -23 <(echo "$help_list") <(echo "$page_list"))
  only_page=$(comm -13 <(echo "$help_list") <(echo "$page_list"))
  [ -z "$only_help" ] || printf 'only in --help:\n%s\n' "$only_help"
  [ -z "$only_page" ] || printf 'only in %s:\n%s\n' "$page" "$only_page"
  exit 1
fi
echo "the manual page and --help list the same $(echo "$help_list" | wc -l) options"
