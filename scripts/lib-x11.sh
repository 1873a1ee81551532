#!/usr/bin/env bash
# shellcheck disable=SC2317,SC2034  # functions called indirectly; variables for the caller
# Shared pieces of screenshot.sh and package-check.sh: a private X server
# with a window manager, and waiting for a program's window. Source it after
# lib.sh. utl_start_x leaves the process ids in UTL_XVFB_PID and UTL_WM_PID;
# the caller stops them (and its program) in its own EXIT trap.

UTL_XVFB_PID=''
UTL_WM_PID=''

# Polls COMMAND every 0.2 s for up to SECONDS: returns 0 once it succeeds,
# at once with 2 when it returns 2 (no point waiting), else 1 at the end.
utl_wait_for() { # SECONDS COMMAND...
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

# Starts Xvfb (1024x768x24) on a display number it picks itself and openbox
# on it, exports DISPLAY (and QT_QPA_PLATFORM=xcb, even if the caller asked
# for offscreen), and writes their logs into DIR.
utl_start_x() { # DIR
  local dir=$1
  # -displayfd: Xvfb picks a free display itself and writes its number to that
  # descriptor once it accepts clients; no guessing, no race with another one.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  UTL_XVFB_PID=$!
  _utl_display_ready() {
    [[ -s "$dir/display" ]] && return 0
    kill -0 "$UTL_XVFB_PID" 2>/dev/null || return 2 # it died
    return 1
  }
  if ! utl_wait_for 15 _utl_display_ready; then
    cat "$dir/xvfb.log" >&2
    utl_die "Xvfb did not start"
  fi
  DISPLAY=":$(tr -dc 0-9 <"$dir/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  utl_log "Xvfb on display $DISPLAY"

  openbox >"$dir/openbox.log" 2>&1 &
  UTL_WM_PID=$!
  # An EWMH window manager announces itself on the root window.
  _utl_wm_ready() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }
  if ! utl_wait_for 10 _utl_wm_ready; then
    cat "$dir/openbox.log" >&2
    utl_log "warning: openbox did not come up; no title bar"
  fi
}

# The windows the window manager manages (_NET_CLIENT_LIST), one id a line.
utl_client_windows() {
  xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true
}

# The windows titled TITLE: those the window manager manages, or, when there
# is none of them (no window manager came up), any window of the screen.
utl_windows_titled() { # TITLE
  local window found=''
  for window in $(utl_client_windows); do
    [[ "$(utl_window_title "$window")" == "$1" ]] && found+="$window"$'\n'
  done
  if [[ -z "$found" ]]; then
    found=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" 'index($0, t) { print $1 }')
  fi
  printf '%s' "$found"
}

# The title of window ID.
utl_window_title() { # ID
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([^)]*) = "\(.*\)"$/\1/p'
}

# Stops the given processes, if they still run, newest first as given.
utl_stop_pids() { # PID...
  local pid
  for pid in "$@"; do
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
}
