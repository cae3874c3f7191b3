#!/usr/bin/env bash
# Set-up and start: installs what is missing, builds, and starts the game with the given options.
# Without a display the game runs headless: with no options, the bot plays one classic round and
# the summary line is printed; with options, they are kept and --headless is added (plus a limit
# of 600 frames when nothing else ends the run).
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_deps.sh
tools/build.sh dev
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ ${#args[@]} -eq 0 ]; then
    echo "No display found: the bot plays one headless classic round."
    args=(--headless --play classic --autoplay --rounds 1)
  else
    case " ${args[*]} " in
      *" --headless "*) ;;
      *) echo "No display found: running headless."
         args=(--headless "${args[@]}")
         case " ${args[*]} " in
           *" --frames "*|*" --rounds "*|*" --sandbox "*|*" --dump-profile "*|*" --save-profile "*|*" --help "*) ;;
           *) args+=(--frames 600) ;;
         esac ;;
    esac
  fi
fi
exec build/dev/app/tankarena "${args[@]}"
