#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine. Idempotent and quiet: it asks
# apt-get only for packages that are missing, one apt-get at a time (the package lock allows one).
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config zlib1g-dev
  # tests
  libgtest-dev libgmock-dev
  # fuzzing: clang with libFuzzer and the sanitizer runtimes; libxml2 reads documents back
  clang libclang-rt-14-dev libxml2-dev
  # the lint step
  clang-tidy
  # the window: Qt 6 Widgets and a Japanese font so 参照 and 実行 render
  qt6-base-dev fonts-ipafont-gothic
  # the real-window test: a virtual display, a robot for keys and clicks, screenshots
  xvfb xdotool imagemagick
  # the preview page's tests: its logic under Node's test runner, the page in headless Chromium
  nodejs chromium
  # the Windows build: mingw-w64 cross compiler and zlib, GoogleTest's source, Wine to run it, zip
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 zip
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# apt-get's chatter (debconf notes and the like) is shown only when a step fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() { "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }; }
quietly "${sudo_cmd[@]}" apt-get update -qq
quietly "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
