#!/usr/bin/env bash
# THE run command: builds utlinterf and opens its dialog on the sample
# database (sample/utlinterf.db, made from scripts/sample-db.sql when missing).
# Extra arguments are passed to the program after the connection string.
#
#   scripts/run.sh                 # needs a display
#   xvfb-run -a scripts/run.sh     # on a machine without one
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

utl_install_deps
utl_build utlinterf
utl_ensure_sample_db

# Without a display Qt aborts with a cryptic message about the "xcb" platform
# plugin; say plainly what is needed instead. QT_QPA_PLATFORM set by the
# caller (offscreen, vnc, ...) is left to Qt.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<MSG
utlinterf is a dialog and needs a display, but neither DISPLAY nor
WAYLAND_DISPLAY is set. On a machine without one, run it under Xvfb:

    xvfb-run -a scripts/run.sh

(the build and the sample database $UTL_SAMPLE_DB are ready)
MSG
  exit 1
fi

exec "$UTL_BUILD_DIR/utlinterf" "$(utl_sample_arg)" "$@"
