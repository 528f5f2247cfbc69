#!/usr/bin/env bash
# Usage: .ci/check_package.sh BUILD_DIR
# Makes the Debian package from the build, installs it with apt as a user would (its declared
# dependencies come with it) and checks the installed program: it runs, finds its examples, and
# a .tao file resolves to the taon type that the program opens. Run as root on a throw-away machine.
set -euo pipefail
build=$(realpath "$1")
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/taltomerix3_*.deb)
DEBIAN_FRONTEND=noninteractive apt-get install -y "$package"

taltomerix3 --help >/dev/null
listed=$(taltomerix3 examples)
grep -q '^Examples in /usr/share/taltomerix3/examples:' <<<"$listed"
example=$(mktemp -d)/example.tao
cp /usr/share/taltomerix3/examples/bound-pair.tao "$example"
type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$example")
handler=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query default application/x-taltomerix-taon)
echo "$example: $type, opened by $handler"
[ "$type" = application/x-taltomerix-taon ] && [ "$handler" = taltomerix3.desktop ]
