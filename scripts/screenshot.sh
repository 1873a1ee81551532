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

readonly WINDOW_TIMEOUT=30 # seconds to wait for the program's window

utl_install_deps
utl_build utlinterf
utl_ensure_sample_db
mkdir -p "$(dirname "$out")"

tmp=$(mktemp -d)
xvfb_pid='' wm_pid='' app_pid=''
cleanup() {
  # Only what this script started, by process id, newest first.
  local pid
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls COMMAND every 0.2 s for up to SECONDS: returns 0 once it succeeds,
# at once with 2 when it returns 2 (no point waiting), else 1 at the end.
wait_for() { # SECONDS COMMAND...
  local tries=$(($1 * 5)) rc
  shift
  while ((tries-- > 0)); do
    rc=0
    "$@" || rc=$?
    ((rc != 0)) || return 0
    ((rc != 2)) || return 2
    sleep 0.2
  done
  return 1
}

# --- X server and window manager ---------------------------------------------------

# -displayfd: Xvfb picks a free display itself and writes its number to that
# descriptor once it accepts clients; no guessing, no race with another one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
display_ready() {
  [[ -s "$tmp/display" ]] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || return 2 # it died
  return 1
}
if ! wait_for 15 display_ready; then
  cat "$tmp/xvfb.log" >&2
  utl_die "Xvfb did not start"
fi
display_number=$(tr -dc 0-9 <"$tmp/display")
export DISPLAY=":$display_number"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb # even if the caller asked for offscreen
utl_log "Xvfb on display $DISPLAY"

openbox >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
# An EWMH window manager announces itself on the root window.
wm_ready() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }
wait_for 10 wm_ready || utl_log "warning: openbox did not come up; no title bar"

# --- the program -------------------------------------------------------------------

"$UTL_BUILD_DIR/utlinterf" "$(utl_sample_arg)" "$@" >"$tmp/app.log" 2>&1 &
app_pid=$!

# The window manager lists the windows it manages in _NET_CLIENT_LIST.
client_windows() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true; }
window_shown() {
  kill -0 "$app_pid" 2>/dev/null || return 2
  [[ -n "$(client_windows)" ]]
}
window=''
if wait_for "$WINDOW_TIMEOUT" window_shown; then
  sleep 1 # let it paint and the frame settle
  # The active window if it is one of the program's, else the newest.
  active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
  if [[ -n "$active" ]] && grep -qx "$active" <<<"$(client_windows)"; then
    window=$active
  else
    window=$(client_windows | tail -n 1)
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
