#!/usr/bin/env bash
# The conflict-marker check on a small folder: a heading underlined with "=" and quoted ">" lines (a
# closing marker's line outside a conflict too) pass;
# a merge's block left in a file fails, naming the file and each of its three marker lines.
set -euo pipefail
check="$(dirname "$0")/conflict-markers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
seven() { printf "$1%.0s" 1 2 3 4 5 6 7; }
mkdir -p "$work/docs" "$work/build/x"
printf 'Title\n%s\n\n> quoted\n%s\n%s quoted too\n' "$(seven =)" "$(seven '>')" "$(seven '>')" > "$work/docs/guide.md"
# A build folder is not the source.
printf '%s HEAD\n' "$(seven '<')" > "$work/build/x/left.txt"
"$check" "$work" || { echo "a clean folder was refused"; exit 1; }

printf 'a\r\n%s HEAD\r\nours\r\n%s\r\ntheirs\r\n%s topic\r\nz\r\n' "$(seven '<')" "$(seven =)" "$(seven '>')" \
  > "$work/docs/merged.txt"
status=0
out="$("$check" "$work" 2>&1)" || status=$?
[ "$status" -eq 1 ] || { echo "a conflict block passed (status $status)"; exit 1; }
for at in 2 4 6; do
  grep -q "docs/merged.txt:$at: " <<<"$out" || { echo "line $at not named:"; echo "$out"; exit 1; }
done
if grep -q guide.md <<<"$out"; then echo "the heading was named:"; echo "$out"; exit 1; fi
echo ok
