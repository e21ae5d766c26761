#!/usr/bin/env bash
# Installs what is missing, builds one program of the suite (Release) and
# starts it:
#   ./run.sh [lumora|datalogconverter|stashlog] [program arguments]
# Only that program is built, not the tests: the first start on a fresh
# machine is quicker, and later starts rebuild only what changed.
set -euo pipefail
cd "$(dirname "$0")"
program=lumora
case "${1:-}" in
  lumora|datalogconverter|stashlog) program=$1; shift ;;
esac
case "$program" in
  lumora) target=Lumora exe=build/release/lumora/app/Lumora ;;
  datalogconverter) target=DatalogConverter exe=build/release/datalogconverter/app/DatalogConverter ;;
  stashlog) target=Stashlog exe=build/release/stashlog/app/Stashlog ;;
esac
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target "$target"
exec "$exe" "$@"
