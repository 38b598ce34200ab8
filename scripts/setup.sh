#!/usr/bin/env bash
# Installs the Debian packages the project needs:
#   scripts/setup.sh --run   what building and running the two programs needs
#   scripts/setup.sh         that and everything the tests need
# Idempotent and quiet: it asks apt-get only for the packages that are missing, one package and
# one apt-get at a time (the package lock allows one), and says only which it installs.
set -euo pipefail

run_packages=(
  # the compiler, CMake and Ninja, zlib
  cmake ninja-build g++ pkg-config zlib1g-dev
  # the window: Qt 6 Widgets and a Japanese font so that 参照 and 実行 render
  qt6-base-dev fonts-ipafont-gothic
  # Qt's own texts (buttons of its boxes, the folder browser) in Japanese
  qt6-translations-l10n
)
test_packages=(
  # GoogleTest
  libgtest-dev libgmock-dev
  # fuzzing: clang with libFuzzer and the sanitizer runtimes; libxml2 reads documents back
  clang libclang-rt-14-dev libxml2-dev
  # the lint step
  clang-tidy
  # the real-window test: a virtual display, a robot for keys and clicks, screenshots
  xvfb xdotool imagemagick
  # the desktop files, the manual pages and the Debian package: their validators, man and mandoc
  # to lint the pages, dpkg-shlibdeps to find the package's dependencies, lintian to check it
  desktop-file-utils appstream man-db mandoc dpkg-dev lintian
  # the preview page's tests: its logic under Node's test runner, the page in headless Chromium
  nodejs chromium
  # the clips: ffmpeg makes the videos, ffprobe reads them back
  ffmpeg
  # the message catalogues: msgfmt checks them, xgettext and msgcmp find every message they need
  gettext
  # the layered painting reader's second opinion: psd-tools reads every layer's pixels
  python3-psd-tools
  # the Windows build: mingw-w64 cross compiler and zlib, GoogleTest's source, Wine to run it, zip
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 zip
  # the locale sources that a Japanese user-interface language under Wine is compiled from
  locales
)

case "${1:-}" in
  --run) packages=("${run_packages[@]}") ;;
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/setup.sh [--run]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: missing packages: ${missing[*]}; install them as root, or run this as root" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600)
# apt-get's chatter (debconf notes and the like) is shown only when a step fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() {
  local what=$1
  shift
  "$@" >"$log" 2>&1 || {
    cat "$log" >&2
    echo "setup: $what failed" >&2
    exit 1
  }
}
quietly "apt-get update" "${apt[@]}" update -qq
for package in "${missing[@]}"; do
  quietly "installing $package" "${apt[@]}" install -y -qq --no-install-recommends "$package"
done
