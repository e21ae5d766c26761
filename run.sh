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

# Runs the build. On a terminal the build tool's count "[n/N]" stays on one
# line, so that a long first build shows how far it is instead of a stream
# of compiler lines; anything else it prints (a warning, an error) passes on
# lines of its own. Elsewhere (a log) its lines pass as they are.
build() {
  export NINJA_STATUS='[%f/%t] '
  if [ -t 1 ]; then
    cmake --build --preset release --target "$target" | awk -v label="Building $target" '
      /^\[[0-9]+\/[0-9]+\] / { printf "\r%s %s", label, $1; counting = 1; fflush(); next }
      /^ninja: no work to do/ { next }
      { if (counting) { printf "\n"; counting = 0 } print; fflush() }
      END { if (counting) printf "\n" }'
  else
    cmake --build --preset release --target "$target"
  fi
}

scripts/deps.sh
if [ ! -x "$exe" ]; then
  echo "$target is built before its first start (Release build in build/release)."
  echo "The first build compiles the whole program and takes several minutes;"
  echo "later starts rebuild only what changed and start at once."
fi
cmake --preset release >/dev/null
build
exec "$exe" "$@"
