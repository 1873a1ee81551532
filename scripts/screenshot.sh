#!/usr/bin/env bash
# Takes a screenshot of the dialog on the sample database, on a private X
# server, with a window manager for the title bar:
#
#   scripts/screenshot.sh OUT.png [extra program arguments...]
#
# Builds utlinterf and the sample database as scripts/run.sh does, starts
# Xvfb (1024x768x24, on a display number it picks itself) and openbox, starts
# the program, waits for its window, saves the window with its frame to
# OUT.png (the whole screen if no window shows up), and stops all it started.
set -euo pipefail

(($# >= 1)) || { echo "usage: $0 OUT.png [program arguments...]" >&2; exit 2; }
# OUT.png is relative to the caller's folder; lib.sh moves to the repo root.
out=$(realpath -m -- "$1")
shift
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=scripts/lib-x11.sh
source "$UTL_ROOT/scripts/lib-x11.sh"

readonly WINDOW_TIMEOUT=30 # seconds to wait for the program's window

utl_install_deps
utl_build utlinterf
utl_ensure_sample_db
mkdir -p "$(dirname "$out")"

tmp=$(mktemp -d)
app_pid=''
cleanup() {
  # Only what this script started, by process id, newest first.
  utl_stop_pids "$app_pid" "$UTL_WM_PID" "$UTL_XVFB_PID"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- X server and window manager ---------------------------------------------------

utl_start_x "$tmp"

# --- the program -------------------------------------------------------------------

"$UTL_BUILD_DIR/utlinterf" "$(utl_sample_arg)" "$@" >"$tmp/app.log" 2>&1 &
app_pid=$!

window_shown() {
  kill -0 "$app_pid" 2>/dev/null || return 2
  [[ -n "$(utl_client_windows)" ]]
}
window=''
if utl_wait_for "$WINDOW_TIMEOUT" window_shown; then
  sleep 1 # let it paint and the frame settle
  # The active window if it is one of the program's, else the newest.
  active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
  if [[ -n "$active" ]] && grep -qx "$active" <<<"$(utl_client_windows)"; then
    window=$active
  else
    window=$(utl_client_windows | tail -n 1)
  fi
elif ! kill -0 "$app_pid" 2>/dev/null; then
  cat "$tmp/app.log" >&2
  utl_die "utlinterf exited before showing a window"
else
  utl_log "warning: no window after $WINDOW_TIMEOUT s; taking the whole screen"
fi

# --- the picture --------------------------------------------------------------------

crop=()
if [[ -n "$window" ]]; then
  info=$(xwininfo -id "$window")
  field() { awk -F: -v k="$1" '$1 ~ k { gsub(/ /, "", $2); print $2; exit }' <<<"$info"; }
  x=$(field 'Absolute upper-left X') y=$(field 'Absolute upper-left Y')
  w=$(field 'Width') h=$(field 'Height')
  # The frame openbox draws around it (title bar included): left, right, top, bottom.
  read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null |
    grep -o '[0-9]\+, [0-9]\+, [0-9]\+, [0-9]\+' | tr -d , || echo 0 0 0 0)
  x=$((x - ${fl:-0})) y=$((y - ${ft:-0}))
  w=$((w + ${fl:-0} + ${fr:-0})) h=$((h + ${ft:-0} + ${fb:-0}))
  ((x >= 0)) || { w=$((w + x)); x=0; }
  ((y >= 0)) || { h=$((h + y)); y=0; }
  crop=(-crop "${w}x${h}+${x}+${y}" +repage)
  utl_log "window $window: ${w}x${h} at +${x}+${y}"
fi
import -window root "${crop[@]}" "$out"
utl_log "saved $out"
[[ -n "$window" ]]
