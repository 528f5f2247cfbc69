#!/usr/bin/env bash
# Takes the README's screenshots of the real window under Xvfb, with openbox as the window manager so
# that caption, icon and frame are what a desktop shows. Run ./build.sh first; writes docs/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(xvfb xauth openbox imagemagick xdotool)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

program=$PWD/build/src/taltomerix3
[ -x "$program" ] || { echo "build the program first: ./build.sh" >&2; exit 1; }
out=$PWD/docs/screenshots
mkdir -p "$out"
# A fresh configuration folder: the first start shows the built-in spiral, as for a new user.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT

# NAME SECONDS ACTIONS ARGS...: starts the program with ARGS, does ACTIONS (xdotool commands, positions
# relative to the window's client area) if any, waits, captures the screen
shoot() {
  local name=$1 wait=$2 actions=$3
  shift 3
  XDG_CONFIG_HOME=$config xvfb-run -a -s "-screen 0 900x620x24" bash -c '
    openbox >/dev/null 2>&1 &
    sleep 2
    "$@" &
    app=$!
    sleep 2
    [ -z "'"$actions"'" ] || xdotool search --sync --name "<< Taltomerix 3 >>" windowactivate --sync '"$actions"' || true
    sleep '"$wait"'
    import -window root "'"$out/$name"'.png"
    kill $app' _ "$program" "$@"
  convert "$out/$name.png" -trim +repage "$out/$name.png"
}

explore_menu="mousemove --window %1 103 9 click 1 sleep 0.7"
shoot first-start 1 ""
shoot example-se-ring 1 "" "$PWD/build/examples/se-ring.tao"
shoot examples-menu 0.3 "$explore_menu mousemove --window %1 136 261" "$PWD/build/examples/pe-crystal.tao"
shoot user-guide 1 "$explore_menu mousemove --window %1 139 283 click 1" "$PWD/build/examples/pe-crystal.tao"
echo "screenshots in $out"
