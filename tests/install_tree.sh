#!/bin/sh
# An install into a temporary prefix gives the program, its desktop entry, the MIME type of the
# .asc exports, the icons and the manual page, and each of them is well formed.
# usage: install_tree.sh BUILD_DIR WORK_DIR VERSION
set -eu
build=$1
work=$2
version=$3
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.txt"
fail() { echo "install tree: $*"; exit 1; }
for f in bin/varnel share/applications/varnel.desktop share/mime/packages/varnel.xml \
         share/icons/hicolor/scalable/apps/varnel.svg share/icons/hicolor/48x48/apps/varnel.png \
         share/icons/hicolor/128x128/apps/varnel.png share/man/man1/varnel.1; do
  [ -s "$prefix/$f" ] || fail "no $f"
done
[ -x "$prefix/bin/varnel" ] || fail "bin/varnel is not executable"
[ "$("$prefix/bin/varnel" --version)" = "varnel $version" ] || fail "--version does not say varnel $version"

desktop=$prefix/share/applications/varnel.desktop
grep -qx 'Exec=varnel %f' "$desktop" || fail "the desktop entry does not open a file with varnel"
grep -qx 'Icon=varnel' "$desktop" || fail "the desktop entry names no icon varnel"
grep -q '^MimeType=.*image/x-3ds;' "$desktop" || fail "the desktop entry does not open .3ds files"
grep -q '^MimeType=.*model/x-3ds-ascii;' "$desktop" || fail "the desktop entry does not open .asc files"
for type in model/obj model/stl model/gltf+json model/gltf-binary; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not open $type files"
done
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$desktop" || fail "desktop entry invalid"; fi
if command -v update-mime-database > /dev/null; then
  update-mime-database "$prefix/share/mime" 2> "$work/mime.txt" || fail "MIME package refused: $(cat "$work/mime.txt")"
  grep -q 'model/x-3ds-ascii:\*\.asc' "$prefix/share/mime/globs2" || fail "no *.asc glob for model/x-3ds-ascii"
  grep -q 'Tri-mesh, Vertices:' "$prefix/share/mime/magic" || fail "no magic for model/x-3ds-ascii"
fi

# The manual page: every option of --help is in it, and roff reads it without a warning.
page=$prefix/share/man/man1/varnel.1
for option in $("$prefix/bin/varnel" --help | grep -o -- '--[a-z]*' | sort -u); do
  escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
  grep -q -- "$escaped" "$page" || fail "the manual page does not name $option"
done
grep -q '^\.SH EXIT STATUS' "$page" || fail "the manual page has no exit status"
grep -q 'screenshot' "$page" || fail "the manual page has no script lines"
if command -v groff > /dev/null; then
  groff -man -ww -z "$page" 2> "$work/groff.txt" || fail "groff failed on the manual page"
  [ ! -s "$work/groff.txt" ] || fail "groff warns: $(cat "$work/groff.txt")"
fi
echo "install tree: program, desktop entry, MIME type, icons and manual page in $prefix"
