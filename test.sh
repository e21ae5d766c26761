#!/usr/bin/env bash
# Installs what is missing, builds the whole suite and runs every test.
# SUITE_TEST_PRESET picks another build with tests from CMakePresets.json:
# the CI runs the suite once, on "asan", the build with address and
# undefined-behaviour checks.
set -euo pipefail
cd "$(dirname "$0")"
preset=${SUITE_TEST_PRESET:-debug}
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
