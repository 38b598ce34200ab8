#!/usr/bin/env bash
# Builds the Debian package and installs it with the packages it needs (as root or with sudo):
# afterwards LQXGenerator is in the desktop's Graphics menu, lqxgen on the PATH and `man lqxgen`
# works. Remove it again with: apt-get remove lqxgen
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

package=$("$root/scripts/build-package.sh")
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# apt-get rather than dpkg -i: it also installs the Qt runtime and the font the package names.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
  install -y -qq --no-install-recommends "$package"
echo "installed $(basename "$package"): start LQXGenerator from the menu, or run lqxgen"
