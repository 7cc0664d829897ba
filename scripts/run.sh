#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program and runs it. Arguments are passed on to
# the program (a project file to open, for example). Without a display the program runs on a
# virtual one (xvfb-run), which keeps it testable on a server but shows nothing.
set -euo pipefail
# The program starts in the caller's folder, so a project file named relative to it is found.
repo="$(cd "$(dirname "$0")/.." && pwd)"

(
  cd "$repo"
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target qorva-buffer
)

program="$repo/build/release/app/qorva-buffer"

# Qt wants a private runtime folder; give it one that belongs to us.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec "$program" "$@"
fi

echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so QORVA Buffer runs on a" >&2
echo "run.sh: virtual X display with xvfb-run and nothing appears on screen. Stop it with Ctrl+C." >&2
echo "run.sh: On a desktop, run ./scripts/run.sh from a terminal inside the session." >&2
exec xvfb-run -a env QT_QPA_PLATFORM=xcb "$program" "$@"
