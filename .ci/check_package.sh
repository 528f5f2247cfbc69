#!/usr/bin/env bash
# Usage: .ci/check_package.sh BUILD_DIR
# Makes the Debian packages from the build and checks each with lintian, which must report no
# error and no warning. Then installs them with apt as a user would (their declared dependencies
# come with them) and checks the installed program: it runs, finds its examples, and a .tao file
# resolves to the taon type that the program opens; and the installed Python module: Debian's
# python3 imports it, and its steps equal the program's run. Run as root on a throw-away machine.
set -euo pipefail
build=$(realpath "$1")
# The packages this build made, as CPack names them, not whatever older ones lie in the folder.
mapfile -t packages < <(cd "$build" && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[ "${#packages[@]}" -gt 0 ] || { echo "cpack made no package" >&2; exit 1; }
for package in "${packages[@]}"; do
  echo "lintian $(basename "$package"):"
  lintian --fail-on error,warning "$package"
done
DEBIAN_FRONTEND=noninteractive apt-get install -y "${packages[@]}"

taltomerix3 --help >/dev/null
listed=$(taltomerix3 examples)
grep -q '^Examples in /usr/share/taltomerix3/examples:' <<<"$listed"
example=$(mktemp -d)/example.tao
cp /usr/share/taltomerix3/examples/bound-pair.tao "$example"
type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$example")
handler=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query default application/x-taltomerix-taon)
echo "$example: $type, opened by $handler"
[ "$type" = application/x-taltomerix-taon ] && [ "$handler" = taltomerix3.desktop ] || exit 1

taltomerix3 run "$example" --steps 50 --output "${example%.tao}-run.tao" --quiet >/dev/null
# From the root folder, with nothing on PYTHONPATH: the module is where Debian's python3 looks.
(cd / && env -u PYTHONPATH /usr/bin/python3 - "$example" <<'EOF'
import sys
import taltomerix
sim = taltomerix.Simulation(sys.argv[1])
sim.steps(50)
with open(sys.argv[1][:-len(".tao")] + "-run.tao", "rb") as run:
    assert sim.to_bytes() == run.read(), "the module's steps differ from the program's run"
print(f"{taltomerix.__file__}: {sim}")
EOF
)
