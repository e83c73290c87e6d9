#!/usr/bin/env bash
# Builds the game and runs the desktop host on the bundled content. In a
# terminal it is interactive; without one it reads a script from stdin.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default -j "$(nproc)"
exec build/default/app/quizgame --content res "$@"
