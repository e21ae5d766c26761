#!/usr/bin/env bash
# Makes the README's pictures again: generates three years of day files of a
# 10 kW plant (no real plant's data), and lets the window tests of the three
# programs save their pages into docs/.
#   docs/make_pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target lumora_gen tst_manualpictures tst_converterpicture tst_stashlogpicture
# The same data directory on every run (the settings page shows its path),
# so that unchanged pages give unchanged pictures.
work=${TMPDIR:-/tmp}/lumora-pictures
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
data=$work/Solardaten
mkdir -p "$data"
build/debug/bench/lumora_gen "$data" --years 3 --start 2021-06-20 >/dev/null
export LUMORA_SHOTS=$PWD/docs LUMORA_PICTURE_DATA=$data QT_QPA_PLATFORM=offscreen
build/debug/lumora/tests/tst_manualpictures
build/debug/datalogconverter/tests/tst_converterpicture
build/debug/stashlog/tests/tst_stashlogpicture
ls -l docs/*.png
