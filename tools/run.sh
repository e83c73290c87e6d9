#!/usr/bin/env bash
# Builds the game and runs the desktop host on the bundled content.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default -j "$(nproc)"
if [ -x build/default/app/quizgame ]; then
  exec build/default/app/quizgame --content res "$@"
fi
echo "built; the desktop host (app/quizgame) is not part of this build yet"
