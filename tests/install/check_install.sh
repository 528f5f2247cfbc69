#!/usr/bin/env bash
# Usage: check_install.sh BUILD_DIR VERSION
# Installs BUILD_DIR into a temporary prefix and checks what a desktop needs: the program runs and
# finds the installed examples; the desktop entry, the metainfo and the taon file type are valid,
# and a .tao file resolves to the taon type, whose default program is ours. The manual pages render
# without a complaint, and the changelog's latest entry is the package's VERSION.
set -euo pipefail
build=$1 version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/taltomerix3 \
            share/applications/taltomerix3.desktop \
            share/icons/hicolor/scalable/apps/taltomerix3.svg \
            share/icons/hicolor/64x64/apps/taltomerix3.png \
            share/icons/hicolor/scalable/mimetypes/application-x-taltomerix-taon.svg \
            share/mime/packages/taltomerix3.xml \
            share/metainfo/org.taltomerix.taltomerix3.metainfo.xml \
            share/man/man1/taltomerix3.1.gz \
            share/doc/taltomerix3/copyright \
            share/doc/taltomerix3/changelog.gz; do
  [ -s "$prefix/$file" ] || fail "$file is missing"
done

examples=("$prefix"/share/taltomerix3/examples/*.tao)
[ "${#examples[@]}" -ge 10 ] || fail "only ${#examples[@]} examples installed"
for example in "${examples[@]}"; do
  [ "$(stat -c %s "$example")" -eq 3912 ] || fail "$example is not one taon record"
  [ -s "${example%.tao}.txt" ] || fail "$example has no commentary"
done

program=$prefix/bin/taltomerix3
# Outputs are taken whole before they are searched: an early "grep -q" could break the pipe.
help=$("$program" --help) || fail "the installed program's --help fails"
grep -q "taltomerix3 run INPUT.tao" <<<"$help" || fail "the installed program's --help"
# The installed program finds the installed examples, not those of the build.
listed=$("$program" examples) || fail "the installed program's examples command fails"
grep -q "^Examples in $prefix/share/taltomerix3/examples:" <<<"$listed" ||
  fail "the installed program does not find its examples"
[ "$(grep -c '^  ' <<<"$listed")" -eq "${#examples[@]}" ] || fail "the examples listed are not those installed"
"$program" list "${examples[0]}" >/dev/null || fail "an installed example does not list"

desktop=$prefix/share/applications/taltomerix3.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=taltomerix3 %f' "$desktop" || fail "the desktop entry does not pass the file to open"
grep -qx 'MimeType=application/x-taltomerix-taon;' "$desktop" || fail "the desktop entry does not claim the taon type"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.taltomerix.taltomerix3.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"

# As lintian reads them: in 80 columns, every warning of man and groff shown.
for page in "$prefix"/share/man/man1/*.1.gz; do
  complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "man cannot read $page"
  [ -z "$complaints" ] || fail "man on $page: $complaints"
done
latest=$(zcat "$prefix/share/doc/taltomerix3/changelog.gz" | head -n 1)
[[ $latest == "taltomerix3 ($version) "* ]] || fail "the changelog's latest entry is '$latest', not $version"

# It warns that the prefix is not on the data path; the check below puts it there.
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q "application/x-taltomerix-taon:\*\.tao$" "$prefix/share/mime/globs2" || fail "*.tao is not in the MIME globs"
grep -q "application/x-taltomerix-taon:application-x-taltomerix-taon" "$prefix/share/mime/icons" ||
  fail "the taon file type has no icon"
# As a file manager sees it: through GIO, with the prefix on the data path.
cp "${examples[0]}" "$prefix/example.tao"
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$prefix/no-user-data XDG_CURRENT_DESKTOP=GNOME
type=$(xdg-mime query filetype "$prefix/example.tao")
[ "$type" = application/x-taltomerix-taon ] || fail "example.tao resolves to '$type'"
handler=$(xdg-mime query default application/x-taltomerix-taon)
[ "$handler" = taltomerix3.desktop ] || fail "the taon type opens with '$handler'"

# The Python module, when it was built: under a prefix other than /usr it goes where Debian's python3
# looks under /usr/local, and it runs an installed example.
if compgen -G "$build/python/taltomerix*.so" >/dev/null; then
  python_dir=$(/usr/bin/python3 -c 'import sys; print("lib/python%d.%d/dist-packages" % sys.version_info[:2])')
  /usr/bin/python3 -c "import sys; sys.exit('/usr/local/$python_dir' not in sys.path)" ||
    fail "python3 does not look in /usr/local/$python_dir"
  module=$(compgen -G "$prefix/$python_dir/taltomerix*.so") || fail "the Python module is not in $python_dir"
  (cd / && PYTHONPATH=$prefix/$python_dir /usr/bin/python3 -c "
import sys, taltomerix
assert taltomerix.__file__ == sys.argv[1], taltomerix.__file__
taltomerix.Simulation(sys.argv[2]).steps(3)" "$module" "${examples[0]}") || fail "the installed Python module does not run"
fi

[ "$failures" -eq 0 ] && echo "install checked in $prefix"
exit "$failures"
