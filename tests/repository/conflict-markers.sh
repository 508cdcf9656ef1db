#!/usr/bin/env bash
# Fails, naming each file and line, when a file of the source tree DIR still holds what a merge left
# unresolved: a line opening a conflict (seven "<" and a space), its separator (seven "=" alone on a
# line inside the block) or its closing line (seven ">" and a space). In a git checkout the files are
# those git tracks; elsewhere every file under DIR but the build folders. A closing line outside a
# conflict passes.
set -euo pipefail
dir="${1:?usage: conflict-markers.sh DIR}"
open="$(printf '<%.0s' 1 2 3 4 5 6 7)"
sep="$(printf '=%.0s' 1 2 3 4 5 6 7)"
close="$(printf '>%.0s' 1 2 3 4 5 6 7)"
cd "$dir"
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z
  else
    find . \( -name .git -o -name 'build*' \) -prune -o -type f -print0
  fi
}
# Only text files that hold an opening or a closing line are read line by line.
mapfile -d '' suspects < <(list_files | xargs -0 -r grep -IlZE -- "^(${open}|${close}) " || true)
[ "${#suspects[@]}" -eq 0 ] && exit 0
# A closing line outside a conflict (a quoted text) is no conflict.
found=0
awk -v opening="$open " -v separator="$sep" -v closing="$close " '
  FNR == 1 { inside = 0 }
  { line = $0; sub(/\r$/, "", line) }
  index(line, opening) == 1 { inside = 1; found = 1; print FILENAME ":" FNR ": " line; next }
  inside && line == separator { print FILENAME ":" FNR ": " line; next }
  inside && index(line, closing) == 1 { inside = 0; print FILENAME ":" FNR ": " line; next }
  END { exit found ? 1 : 0 }
' "${suspects[@]}" || found=1
[ "$found" -eq 0 ] && exit 0
echo "conflict markers left by a merge: resolve them" >&2
exit 1
