#!/usr/bin/env bash
# Sets up, builds and starts the billing station on the embedded databases (created on first start).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: the billing station is a desktop program and needs a graphical session." >&2
  echo "On a machine without one, start it under a virtual display:  xvfb-run -a scripts/run.sh" >&2
  exit 2
fi
"$root/scripts/build.sh"
# First start on the embedded default (no settings file anywhere): create the demo hospital and say
# how to log in. A settings file always names databases that exist; the program says what is wrong.
settings="${XDG_CONFIG_HOME:-$HOME/.config}/billing-station/billing-station.ini"
folder="${XDG_DATA_HOME:-$HOME/.local/share}/billing-station/databases"
if [ -z "${BILLING_STATION_SETTINGS:-}" ] && [ ! -f "$settings" ] && [ ! -d "$folder" ]; then
  "$root/build/bin/billing-db" create "$folder" --demo >/dev/null
  echo "Created the demo hospital's databases in $folder"
  cat "$root/database/demo/users.txt"
fi
exec "$root/build/bin/billing-station" "$@"
