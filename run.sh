#!/usr/bin/env bash
# Installs what is missing, builds the suite (Release) and starts one program:
#   ./run.sh [lumora|datalogconverter|stashlog] [program arguments]
set -euo pipefail
cd "$(dirname "$0")"
program=lumora
case "${1:-}" in
  lumora|datalogconverter|stashlog) program=$1; shift ;;
esac
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
case "$program" in
  lumora) exe=build/release/lumora/app/Lumora ;;
  datalogconverter) exe=build/release/datalogconverter/app/DatalogConverter ;;
  stashlog) exe=build/release/stashlog/app/Stashlog ;;
esac
exec "$exe" "$@"
