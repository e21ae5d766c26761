#!/usr/bin/env bash
# Installs the suite from a build folder into temporary prefixes, as a user
# does with "cmake --install", and checks what the desktop user gets.
#   install_check.sh BUILD_DIR SOURCE_DIR BINDIR LUMORA_DOC_DIR HELP_DIR
# (the last three relative to the prefix, as the build installs them)
set -euo pipefail
build=$1 source=$2 bindir=$3 docdir=$4 helpdir=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home QT_QPA_PLATFORM=offscreen
unset LUMORA_SETTINGS_KEY
mkdir -p "$HOME"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

install_to() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
}

prefix=$work/first
install_to "$prefix"

# The programs and their menu entries.
for entry in lumora:Lumora datalogconverter:DatalogConverter stashlog:Stashlog; do
  name=${entry%%:*} program=${entry#*:}
  exe=$prefix/$bindir/$program
  desktop=$prefix/share/applications/$name.desktop
  [ -x "$exe" ] || fail "$exe is not installed"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$name.svg" ] || fail "icon of $name is not installed"
  if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "$desktop does not validate"
    grep -qx "Exec=\"$exe\"" "$desktop" || fail "$desktop does not start $exe"
    grep -qx "Icon=$name" "$desktop" || fail "$desktop names another icon"
  else
    fail "$desktop is not installed"
  fi
done

# Lumora ends by itself with "stop": with no data directory set yet its pass
# finds nothing, which it reports with status 2 (an error would be 1, a crash
# something else). The two small programs run until they are ended: still
# running after a few seconds counts as started.
stop_run() {
  local status=0
  "$1" -s -n 2>/dev/null || status=$?
  [ "$status" -eq 2 ] || fail "$1 -s -n ended with status $status, not 2 (nothing found)"
}
stop_run "$prefix/$bindir/Lumora"
for program in DatalogConverter Stashlog; do
  status=0
  timeout 5 "$prefix/$bindir/$program" || status=$?
  [ "$status" -eq 124 ] || fail "installed $program ended at start with status $status"
done

# The manual with its pictures, and the converter's help text, where the
# programs look for them.
manual=$prefix/$docdir/README.md
if cmp -s "$manual" "$source/README.md"; then
  for picture in $(grep -o '](docs/[^)]*\.png)' "$manual" | sed 's/^](//; s/)$//' | sort -u); do
    [ -f "$prefix/$docdir/$picture" ] || fail "picture $picture of the manual is not installed"
  done
else
  fail "$manual is missing or differs from the README"
fi
# The HTML manual that the program opens: its pictures beside it, every link
# of its contents on a heading of its own, every section of the README in it.
page=$prefix/$docdir/manual.html
if [ -f "$page" ]; then
  pictures=$(grep -o '<img src="[^"]*"' "$page" | sed 's/^<img src="//; s/"$//' | sort -u)
  [ "$pictures" = "$(grep -o '](docs/[^)]*\.png)' "$source/README.md" | sed 's/^](//; s/)$//' | sort -u)" ] ||
    fail "$page does not show the README's pictures"
  for picture in $pictures; do
    [ -f "$prefix/$docdir/$picture" ] || fail "picture $picture of $page is not installed"
  done
  for target in $(grep -o 'href="#[^"]*"' "$page" | sed 's/^href="#//; s/"$//' | sort -u); do
    grep -q "<a name=\"$target\">" "$page" || fail "the link #$target of $page leads nowhere"
  done
  while IFS= read -r heading; do
    grep -qF ">$heading</span></h" "$page" || fail "$page lacks the section \"$heading\""
  done < <(sed -n 's/^##* //p' "$source/README.md")
else
  fail "the HTML manual $page is not installed"
fi
cmp -s "$prefix/$helpdir/Daten_retten_mit_datalog.txt" \
  "$source/datalogconverter/app/Daten_retten_mit_datalog.txt" || fail "the converter's help text is not installed"

# The settings key lives beside the settings, not beside the program: a
# reinstalled program in another prefix keeps it.
key=$HOME/.Lumora.key
if [ -f "$key" ]; then
  [ "$(stat -c %a "$key")" = 600 ] || fail "$key is readable by others"
  cp "$key" "$work/key.before"
  install_to "$work/second"
  stop_run "$work/second/$bindir/Lumora"
  cmp -s "$key" "$work/key.before" || fail "reinstalling changed the settings key"
else
  fail "Lumora made no settings key $key"
fi

[ "$failures" -eq 0 ] && echo "installation checked: $prefix"
exit "$failures"
