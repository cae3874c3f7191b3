#!/usr/bin/env bash
# Set-up and start: installs what is missing, builds, and starts the game with the given options.
# Without a display the game runs headless for ten seconds of game time and prints a summary.
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_deps.sh
tools/build.sh dev
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]} " in
    *" --headless "*) ;;
    *) echo "No display found: running headless (add --frames N to choose the length)."
       args=(--headless "${args[@]}")
       case " ${args[*]} " in *" --frames "*) ;; *) args+=(--frames 600) ;; esac ;;
  esac
fi
exec build/dev/app/tankarena "${args[@]}"
