#!/usr/bin/env bash
# Usage: write_manual_pages.sh PROGRAM LISTER VERSION FOLDER
# Writes the manual pages into FOLDER with help2man, each as NAME.1 and gzipped as installed:
# taltomerix3(1) from taltomerix3.h2m beside this script, with its synopsis, commands and the
# pages to see taken from the program; and taltomerix3-COMMAND(1) from each command's --help.
# LISTER prints the program's own commands (name, tab, description), so a new command gets its
# page with nothing written for it.
set -euo pipefail
program=$1 lister=$2 version=$3 folder=$4
here=$(dirname "$(realpath "$0")")
includes=$(mktemp -d)
trap 'rm -rf "$includes"' EXIT

# Program text as troff: backslashes and hyphens escaped, a leading dot or quote made text.
troff_text() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\&&/"; }

# help2man PAGE HELP_OPTION INCLUDE...: PAGE.1 from the program's HELP_OPTION text and the
# includes, one of which names the page; their sections follow each other in the includes' order.
help2man_page() {
  local page=$1 help_option=$2
  shift 2
  local include_options=()
  for include in "$@"; do include_options+=(--include="$include"); done
  help2man --no-info --section=1 --version-string="$version" --source="taltomerix3 $version" \
    --help-option="$help_option" "${include_options[@]}" --output="$folder/$page.1" "$program"
}

mkdir -p "$folder"
# Pages of commands that are gone must not be installed.
rm -f "$folder"/*.1 "$folder"/*.1.gz

mapfile -t commands < <("$lister")
[ "${#commands[@]}" -gt 0 ] || { echo "$lister listed no commands" >&2; exit 1; }

synopsis=$includes/synopsis.h2m commands_section=$includes/commands.h2m see_also=$includes/see-also.h2m
# A line of troff that starts with "[" starts with "\&", or help2man takes it for a section.
printf '[SYNOPSIS]\n.B taltomerix3\n\\&[\\fIFILE.tao\\fR]\n' >"$synopsis"
printf '[COMMANDS]\n' >"$commands_section"
printf '[SEE ALSO]\n' >"$see_also"
for line in "${commands[@]}"; do
  name=${line%%$'\t'*} description=${line#*$'\t'}
  page=taltomerix3-$name
  # A name line starts in lower case, unless with an abbreviation, and ends without a full stop.
  summary=$description
  [[ ${summary:1:1} != [[:lower:]] ]] || summary=${summary,}
  summary=$(troff_text <<<"${summary%.}")
  printf '[NAME]\n%s \\- %s\n[SEE ALSO]\n.BR taltomerix3 (1)\n' "$page" "$summary" >"$includes/$name.h2m"
  help2man_page "$page" "$name --help" "$includes/$name.h2m"

  # The command's usage line, its arguments in italics.
  arguments=$("$program" "$name" --help | sed -n 's/^Usage: taltomerix3 [^ ]* *//p' | troff_text |
    sed -e 's/\([^][ ]\+\)/\\fI\1\\fR/g')
  printf '.br\n.B taltomerix3 %s\n' "$name" >>"$synopsis"
  [ -z "$arguments" ] || printf '\\&%s\n' "$arguments" >>"$synopsis"
  # The page's name as troff, never hyphenated at the end of a line.
  page_name="\\%$(troff_text <<<"$page")"
  printf '.TP\n.B %s\n%s See\n.BR %s (1).\n' "$name" "$(troff_text <<<"$description")" "$page_name" >>"$commands_section"
  printf '.BR %s (1),\n' "$page_name" >>"$see_also"
done
# The last page named ends the sentence.
sed -i '$ s/,$//' "$see_also"
help2man_page taltomerix3 --help "$synopsis" "$commands_section" "$here/taltomerix3.h2m" "$see_also"

for page in "$folder"/*.1; do
  gzip -9 -n -c "$page" >"$page.gz"
done
