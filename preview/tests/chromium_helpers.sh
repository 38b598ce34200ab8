# Helpers for the tests that open preview pages in headless Chromium; sourced, not run.
# Each run gets a fresh profile and no network, sync, updates or first-run pages. The page loads
# its pictures after its first paint, so a run waits until the page is idle (virtual time runs on
# only while nothing loads), not merely for its load event.

find_chromium() {
  for name in chromium chromium-browser; do
    if command -v "$name" >/dev/null 2>&1; then
      command -v "$name"
      return 0
    fi
  done
  return 1
}

if ! chromium_program=$(find_chromium); then
  echo "SKIP: chromium is not installed (scripts/setup.sh installs it)"
  exit 77
fi

run_chromium() {
  local profile status=0
  profile=$(mktemp -d)
  timeout 120 "$chromium_program" --headless --no-sandbox --disable-gpu --disable-quic \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" --hide-scrollbars --force-device-scale-factor=1 \
    --allow-file-access-from-files --virtual-time-budget=30000 "$@" 2>"$profile.log" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$profile.log" >&2
  fi
  rm -rf "$profile" "$profile.log"
  return "$status"
}

# screenshot URL OUT.png WIDTH HEIGHT
screenshot() {
  run_chromium --window-size="$3,$4" --screenshot="$2" "$1" >/dev/null
  [ -s "$2" ] || { echo "no screenshot of $1" >&2; return 1; }
}

# dump_dom URL OUT.html: the page's DOM once it has loaded and its script has run.
dump_dom() {
  run_chromium --window-size=1200,900 --dump-dom "$1" >"$2"
}

# url_escape TEXT: every byte but letters, digits and "/._~-" as %XX.
url_escape() {
  local text=$1 out="" i c
  local LC_ALL=C
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in
      [a-zA-Z0-9/._~-]) out+="$c" ;;
      *) printf -v c '%%%02X' "'$c"; out+="$c" ;;
    esac
  done
  printf '%s' "$out"
}

# file_url PATH: the file: URL of an absolute path.
file_url() {
  printf 'file://%s' "$(url_escape "$1")"
}

# largest_difference A.png B.png: the largest difference of one channel, in levels of 255.
largest_difference() {
  { compare -metric PAE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p' |
    awk '{ printf "%d", $1 * 255 + 0.5 }'
}
