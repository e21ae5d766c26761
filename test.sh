#!/usr/bin/env bash
# Installs what is missing, builds the whole suite and runs every test.
# The suite runs on "asan", the build with address and undefined-behaviour
# checks, so that one build serves the tests and the sanitizers (CI runs this
# very command). SUITE_TEST_PRESET picks another build with tests from
# CMakePresets.json, e.g. "debug", a plain build that runs faster.
set -euo pipefail
cd "$(dirname "$0")"
preset=${SUITE_TEST_PRESET:-asan}
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
