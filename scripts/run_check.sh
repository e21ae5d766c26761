#!/usr/bin/env bash
# Checks what ./run.sh tells a user, with the build tools replaced by stand-ins
# that print what the build tool prints when its output is not a terminal:
#   - a first start says what happens and that the first build takes a while
#     before the build starts, and shows the build's count "[n/N]" on one line;
#   - a start with nothing to build says nothing and starts the program;
#   - the program gets its arguments.
#   run_check.sh SOURCE_DIR
set -euo pipefail
source=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree=$work/tree
mkdir -p "$tree/scripts" "$work/bin"
cp "$source/run.sh" "$tree/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/deps.sh"
chmod +x "$tree/scripts/deps.sh"
# The stand-in of cmake: configuring does nothing; a build of a program that
# does not exist yet prints three steps and makes it, otherwise there is
# nothing to do.
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
[ "$1" = --build ] || exit 0
exe=build/release/stashlog/app/Stashlog
if [ -x "$exe" ]; then
  echo "ninja: no work to do."
  exit 0
fi
echo "[1/3] Building CXX object stashlog/core/a.cpp.o"
echo "[2/3] Building CXX object stashlog/core/b.cpp.o"
echo "[3/3] Linking CXX executable $exe"
mkdir -p "$(dirname "$exe")"
printf '#!/bin/sh\necho "started $*"\n' >"$exe"
chmod +x "$exe"
EOF
chmod +x "$work/bin/cmake"

# run.sh on a terminal (script gives it one); its output with CR kept.
on_terminal() {
  (cd "$tree" && PATH="$work/bin:$PATH" script -qec "./run.sh stashlog -x 'two words'" /dev/null) | tr -d '\n' |
    sed 's/\r$//'
}

first=$(on_terminal)
note="Stashlog is built before its first start"
case "$first" in
  "$note"*) ;;
  *) fail "the first start does not begin with \"$note\": $first" ;;
esac
case "$first" in
  *"takes several minutes"*) ;;
  *) fail "the first start does not say that the first build takes a while: $first" ;;
esac
# The count: each step overwrites the one before on the same line, and the
# compiler's lines do not show.
count=$(printf '%s' "$first" | grep -o $'\rBuilding Stashlog \\[[0-9]/3\\]' | tr -d '\r' | tr '\n' ' ' || true)
[ "$count" = "Building Stashlog [1/3] Building Stashlog [2/3] Building Stashlog [3/3] " ] ||
  fail "the build's count is not shown on one line: $first"
case "$first" in
  *"Building CXX"* | *"Linking"*) fail "the build tool's own lines show: $first" ;;
esac
case "$first" in
  *"started -x two words") ;;
  *) fail "the program did not start with its arguments: $first" ;;
esac

again=$(on_terminal)
[ "$again" = "started -x two words" ] || fail "a start with nothing to build says more than the program: $again"

# In a log (no terminal) the build's lines pass as the build tool wrote them.
rm -rf "$tree/build"
logged=$(cd "$tree" && PATH="$work/bin:$PATH" ./run.sh stashlog 2>&1)
printf '%s\n' "$logged" | grep -qx '\[2/3\] Building CXX object stashlog/core/b.cpp.o' ||
  fail "a logged build does not keep the build's lines: $logged"

[ "$failures" -eq 0 ] && echo "run.sh checked"
exit "$failures"
