#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang) and runs every target for a
# short fixed time, seeded from the tests' fixtures:
#   scripts/fuzz.sh [seconds per target] [target ...]
# Targets run side by side (FUZZ_JOBS at once, half the cores by default).
# A finding (sanitizer report, broken property, crash, timeout) is kept in
# build/fuzz/findings/<target>/; replay it with
#   build/fuzz/fuzz/<target> build/fuzz/findings/<target>/<file>
# The script fails when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
[ $# -gt 0 ] && shift

scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

bin=build/fuzz/fuzz
work=build/fuzz/run
findings=build/fuzz/findings
lumora=lumora/tests/data

# Seed folders per target: fixture folders and files. Each folder (and each
# folder below it) also becomes one seed holding all its files, each behind a
# "==> name <==" line, for the targets that read several files.
declare -A sources=(
  [fuzz_tlxpro]="$lumora/tlxpro $lumora/archive $lumora/backups"
  [fuzz_kaco]="$lumora/kaco"
  [fuzz_sunnyboy]="$lumora/sunnyboy"
  [fuzz_smaspot]="$lumora/smaspot"
  [fuzz_dwmigration]="$lumora/dwmigration"
  [fuzz_rawstate]="$lumora/evaluation/samples.csv $lumora/comparison/periods.csv $lumora/dayview/three_days.csv"
  [fuzz_rawsave]="$lumora/evaluation/samples.csv $lumora/dayview/three_days.csv"
  [fuzz_restore]=""
  [fuzz_archive]="$lumora/archive $lumora/tlxpro/two_days"
  [fuzz_portal]="$lumora/evaluation/samples.csv $lumora/dayview/three_days.csv"
  [fuzz_simulation]=""
  [fuzz_settings]="fuzz/seeds/settings.xml"
  [fuzz_colorscheme]="$lumora/colorscheme"
  [fuzz_htmltable]=""
  [fuzz_archivescan]="$lumora/archive"
  [fuzz_yieldcorrection]="$lumora/dayrestore/correction $lumora/tlxpro/two_days"
  [fuzz_filemask]=""
  [fuzz_datalog]="datalogconverter/tests/data/standard/datalog.csv datalogconverter/tests/data/s0/datalog.csv"
  [fuzz_stashlog]="$lumora/tlxpro/two_days datalogconverter/tests/data/standard"
  [fuzz_ftplisting]=""
)

joined_seed() { # folder -> one input holding every file of the folder
  local f
  for f in "$1"/*; do
    [ -f "$f" ] || continue
    printf '==> %s <==\n' "$(basename "$f")"
    cat "$f"
    [ -z "$(tail -c 1 "$f")" ] || printf '\n'
  done
}

make_seeds() { # target seed-folder
  local target=$1 out=$2 src dir n=0
  mkdir -p "$out"
  for src in ${sources[$target]:-}; do
    if [ -f "$src" ]; then
      cp "$src" "$out/file-$((n++))"
    else
      while IFS= read -r dir; do
        joined_seed "$dir" > "$out/folder-$((n++))"
        find "$dir" -maxdepth 1 -type f -exec cp {} "$out/" \; 2>/dev/null || true
      done < <(find "$src" -type d)
    fi
  done
  case $target in
    fuzz_rawstate)
      { printf '==> rawdata.csv <==\n'; cat "$lumora/evaluation/samples.csv"
        printf '==> arch_days_hist.csv <==\n'; cat "$lumora/evaluation/days_hist.csv"; } > "$out/pair" ;;
    fuzz_rawsave)
      { cat "$lumora/evaluation/samples.csv"
        printf '==> hist <==\n'; cat "$lumora/evaluation/days_hist.csv"; } > "$out/pair" ;;
    fuzz_restore)
      { printf 'plant-*\n2024-06-15\n'; cat "$lumora/dayview/three_days.csv"; } > "$out/day"
      { printf '*\n2024-06-15\n'; cat "$lumora/dayview/three_days.csv"; } > "$out/star" ;;
    fuzz_portal)
      { printf '==> rawdata.csv <==\n'; cat "$lumora/evaluation/samples.csv"
        printf '==> arch_days_hist.csv <==\n'; cat "$lumora/evaluation/days_hist.csv"
        printf '==> id <==\nSN 2100 "A&B" <x>\n==> name <==\nTLX Pro 10k\n'; } > "$out/plant" ;;
    fuzz_simulation)
      { printf '\x02'; cat "$lumora/simulation/months.csv"; } > "$out/months"
      { printf '\x00'; cat "$lumora/evaluation/samples.csv"; } > "$out/samples" ;;
    fuzz_htmltable)
      { printf '\x05'; cat "$lumora/publishing/page.html"
        printf '==> id <==\nSN 2100 "A&B" <x>\n==> sample <==\n'; tail -n 1 "$lumora/evaluation/samples.csv"; } > "$out/page" ;;
    fuzz_filemask)
      printf 'plant-*; *.CSV ;a?c\nplant-240517235500\nnotes.csv\nabc\n..\nsub/dir\nback\\slash\n' > "$out/names" ;;
    fuzz_ftplisting)
      { printf 'plant-*\r\n'; find "$lumora/ftp" -type f -printf '%f\r\n'; printf '.\r\n..\r\n\r\n'; } > "$out/listing" ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$bin"/fuzz_*; do [ -f "$t" ] && [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi

# The cost budget of hostile input, as limits of each run. The programs must
# read 10 MB of hostile input in under a second and 100 MB above their
# memory before; an input here is at most 64 KiB, so one that takes seconds
# (under the sanitizers' slow-down of about ten times) or asks for 100 MB at
# once costs hundreds of times what its size allows: a finding. The limit of
# the whole process covers the sanitizers' own memory (their quarantine of
# freed memory alone takes up to 256 MB).
budget=(-timeout=5 -malloc_limit_mb=100 -rss_limit_mb=1024)

# The targets' scratch files go to memory where it can be had: every file the
# programs write is synced to the disk, which would slow a run down to a few
# inputs a second.
scratch_root=/dev/shm
[ -d "$scratch_root" ] && [ -w "$scratch_root" ] || scratch_root=${TMPDIR:-/tmp}

run_target() {
  local t=$1 dir="$work/$1" scratch
  rm -rf "$dir/seeds"
  mkdir -p "$dir/corpus" "$findings/$t"
  make_seeds "$t" "$dir/seeds"
  scratch=$(mktemp -d "$scratch_root/lumora-fuzz-$t.XXXXXX")
  if TMPDIR=$scratch "$bin/$t" "$dir/corpus" "$dir/seeds" -dict=fuzz/formats.dict -max_total_time="$seconds" \
       -max_len=65536 "${budget[@]}" -print_final_stats=1 \
       -artifact_prefix="$findings/$t/" > "$dir/log" 2>&1; then
    echo "$t: nothing found in $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$') runs"
  else
    echo "$t: FOUND $(grep -m1 -E 'ERROR: |\*\*\* broken|runtime error' "$dir/log" || echo "a failure")"
    echo "   log: $dir/log"
    touch "$dir/failed"
  fi
  rm -rf "$scratch"
}

jobs_at_once=${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
rm -f "$work"/*/failed
for t in "${targets[@]}"; do
  run_target "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
done
wait

failed=$(find "$work" -mindepth 2 -maxdepth 2 -name failed | wc -l)
echo "fuzz: $(( ${#targets[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
