#!/usr/bin/env bash
# Checks the Debian package with lintian (an error or a warning fails), then installs it on this
# machine as a user would, uses it and removes it again: the installed lqxgen writes the sample
# character's document, the window opens from the desktop entry under its title, man and bash
# find their files, and removing the package leaves none of its files behind. Needs root (CI runs
# as root). Leaves the machine as it found it, also when a step fails: it refuses to start where
# lqxgen or one of its files is already installed, and always removes what it installed. Prints
# one line a step, or the failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

[ "$(id -u)" -eq 0 ] || { echo "package test: needs root, it installs the package" >&2; exit 1; }
package=$("$root/scripts/build-package.sh")

out=$build_dir/package-test  # failure screenshots and logs stay here
rm -rf "$out"
mkdir -p "$out"
unset DISPLAY
source "$root/test_support/virtual_display.sh"
step() { echo "package test: $*"; }

# Debian's checks of a package, which also read the copyright file and the changelog.
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup.sh installs it)"
# Its note that it runs as root is no finding.
lintian --fail-on error,warning "$package" >"$out/lintian.log" 2>&1 ||
  fail "lintian on $package:"$'\n'"$(grep -v '^running with root' "$out/lintian.log")"
step "lintian: no error and no warning in $(basename "$package")"

# One run at a time on this machine: two would install and remove the same package.
exec 9>/tmp/lqxgen-package-test.lock
flock -w 900 9 || fail "another package test held /tmp/lqxgen-package-test.lock for 15 minutes"

apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" \
    >>"$out/apt.log" 2>&1 || { cat "$out/apt.log"; return 1; }
}
# Whether dpkg knows lqxgen in any state but "not installed" (half-installed included).
package_present() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}' lqxgen 2>/dev/null || true)
  [ -n "$status" ] && [ "$status" != not-installed ]
}

package_present && fail "lqxgen is installed already; this test installs and removes it, so" \
  "remove it first (apt-get remove lqxgen)"
# What the package will put where; directories that exist now stay after the removal.
mapfile -t package_paths < <(dpkg-deb --fsys-tarfile "$package" | tar -t |
  sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/*$')
declare -A existed_before=()
for path in "${package_paths[@]}"; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    existed_before[$path]=1
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path exists already (installed by hand?); the package would replace it"
  fi
done
# The test installs this one package and nothing else, so what it needs must be here already.
missing=$(apt-get -s install --no-install-recommends "$package" 2>/dev/null |
  sed -n 's/^Inst \([^ ]*\).*/\1/p' | grep -vx lqxgen || true)
[ -z "$missing" ] || fail "the package needs" $missing "(scripts/setup.sh installs them)"

# From here on the package comes off again, whatever happens.
removed=
remove_package() {
  stop_children
  if [ -z "$removed" ] && package_present; then
    apt_get remove lqxgen || echo "FAIL: could not remove lqxgen (see above)"
  fi
  removed=1
}
trap remove_package EXIT

apt_get install --no-install-recommends "$package" || fail "could not install $package"
mapfile -t listed < <(dpkg -L lqxgen | grep -vx '/\.')
step "installed $(basename "$package"): ${#listed[@]} paths"

# The command line, found on the PATH, on a copy of the sample character.
[ "$(command -v lqxgen)" = /usr/bin/lqxgen ] || fail "lqxgen on the PATH is $(command -v lqxgen)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[ "$(lqxgen --version)" = "lqxgen $version" ] ||
  fail "lqxgen --version says '$(lqxgen --version)', the project is $version"
cp -r "$root/examples/sample" "$out/sample"
lqxgen "$out/sample" >"$out/lqxgen.log" 2>&1 || fail "lqxgen failed: $(cat "$out/lqxgen.log")"
cmp "$out/sample.lqx" "$root/examples/sample.lqx.expected" ||
  fail "the installed lqxgen wrote a different document for the sample"
step "/usr/bin/lqxgen $version wrote the expected document for examples/sample"

# The manual page and the completion where man and bash look for them.
[ "$(man -w lqxgen)" = /usr/share/man/man1/lqxgen.1.gz ] || fail "man -w lqxgen: $(man -w lqxgen)"
MANWIDTH=80 man lqxgen 2>/dev/null | grep -q -- '--output FILE' || fail "man lqxgen shows no options"
completion=/usr/share/bash-completion/completions/lqxgen
bash -c "source $completion && complete -p lqxgen" >/dev/null || fail "$completion defines nothing"
step "man lqxgen shows the manual page; bash finds the completion"

# The window, started the way the menu starts it: the Exec line of the installed desktop entry.
desktop_entry=$(grep -l '^Exec=LQXGenerator' /usr/share/applications/*.desktop |
  grep -Fx -f <(printf '%s\n' "${listed[@]}") | head -n1) || fail "no desktop entry starts LQXGenerator"
icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
[ -f "/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no 48x48 icon named $icon"
read -ra exec_line < <(sed -n 's/^Exec=//p' "$desktop_entry")
start_virtual_display
mkdir -p -m 700 "$out/runtime"
PATH=/usr/bin:/bin XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=xcb "${exec_line[@]}" \
  >"$out/program.log" 2>&1 &
program_pid=$!
children+=("$program_pid")
window=
found_window() {
  window=$(timeout 5 xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1)
  [ -n "$window" ]
}
wait_for 30 "the installed window" found_window
title=$(timeout 5 xdotool getwindowname "$window")
[ "$title" = LQXGenerator ] || fail "the installed window is titled '$title'"
[ "$(readlink "/proc/$program_pid/exe")" = /usr/bin/LQXGenerator ] ||
  fail "the window is not the installed program but $(readlink "/proc/$program_pid/exe")"
step "$(basename "$desktop_entry") opened /usr/bin/LQXGenerator, window titled '$title'"
stop_children
children=()

# Removal: every path the package put there is gone, but for directories that were there before.
apt_get remove lqxgen || fail "could not remove lqxgen"
removed=1
package_present && fail "dpkg still knows lqxgen after removing it"
leftovers=()
for path in "${listed[@]}"; do
  [ -n "${existed_before[$path]:-}" ] && continue
  if [ -e "$path" ] || [ -L "$path" ]; then leftovers+=("$path"); fi
done
[ ${#leftovers[@]} -eq 0 ] || fail "left behind after removal: ${leftovers[*]}"
step "removed: none of its ${#listed[@]} paths is left (${#existed_before[@]} directories were there before)"
