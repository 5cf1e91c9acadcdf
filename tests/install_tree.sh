#!/bin/sh
# An install into a temporary prefix gives the program, its desktop entry, the thumbnailer, the
# MIME types of the .asc exports, PLY and OFF, the icons and the manual page, and each of them is
# well formed.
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
skipped=""
skip() { echo "install tree: no $1 here: $2 not checked"; skipped="$skipped, $2"; }
for f in bin/varnel share/applications/varnel.desktop share/mime/packages/varnel.xml \
         share/icons/hicolor/scalable/apps/varnel.svg share/icons/hicolor/48x48/apps/varnel.png \
         share/icons/hicolor/128x128/apps/varnel.png share/man/man1/varnel.1 share/thumbnailers/varnel.thumbnailer; do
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
# Every type the MIME package defines is a format Varnel reads, so both entries name each one.
own_types=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$prefix/share/mime/packages/varnel.xml")
[ -n "$own_types" ] || fail "the MIME package defines no type"
for type in $own_types; do
  grep -q "^MimeType=\(.*;\)\?$type;" "$desktop" || fail "the desktop entry does not open $type files"
  grep -q "^MimeType=\(.*;\)\?$type;" "$prefix/share/thumbnailers/varnel.thumbnailer" ||
    fail "the thumbnailer does not preview $type"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry invalid"
else
  skip desktop-file-validate "the desktop entry's form"
fi
if command -v update-mime-database > /dev/null; then
  update-mime-database "$prefix/share/mime" 2> "$work/mime.txt" || fail "MIME package refused: $(cat "$work/mime.txt")"
  grep -q 'model/x-3ds-ascii:\*\.asc' "$prefix/share/mime/globs2" || fail "no *.asc glob for model/x-3ds-ascii"
  grep -q 'Tri-mesh, Vertices:' "$prefix/share/mime/magic" || fail "no magic for model/x-3ds-ascii"
  grep -q 'model/x-ply:\*\.ply' "$prefix/share/mime/globs2" || fail "no *.ply glob for model/x-ply"
  grep -q 'model/x-geomview-off:\*\.off' "$prefix/share/mime/globs2" || fail "no *.off glob for model/x-geomview-off"
else
  skip update-mime-database "the MIME package"
fi

# The thumbnailer: the program by name, every format it reads, and its command line, run as a file
# manager runs it (size, input path, output path), gives the PNG; a broken file gives none.
thumbnailer=$prefix/share/thumbnailers/varnel.thumbnailer
grep -qx '\[Thumbnailer Entry\]' "$thumbnailer" || fail "the thumbnailer has no [Thumbnailer Entry] group"
grep -qx 'TryExec=varnel' "$thumbnailer" || fail "the thumbnailer does not try varnel"
for type in image/x-3ds model/x-3ds-ascii model/obj model/stl model/x-ply model/x-geomview-off model/gltf+json model/gltf-binary; do
  grep -q "^MimeType=.*$type;" "$thumbnailer" || fail "the thumbnailer does not preview $type"
done
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
[ "$exec_line" = "varnel --thumbnail %s %i %o" ] || fail "the thumbnailer runs '$exec_line'"
source=$(cd "$(dirname "$0")/.." && pwd)
"$prefix/bin/varnel" --thumbnail 64 "$source/samples/torus.3ds" "$work/preview.png" || fail "the thumbnailer's command failed"
[ "$(head -c 8 "$work/preview.png" | od -An -c | tr -d ' ')" = "211PNG\r\n032\n" ] || fail "the thumbnail is not a PNG"
echo "not an object" > "$work/broken.ply"
if "$prefix/bin/varnel" --thumbnail 64 "$work/broken.ply" "$work/broken.png" 2> /dev/null; then fail "a broken file gave a thumbnail"; fi
[ ! -e "$work/broken.png" ] || fail "a broken file left a thumbnail file"

# The manual page: every option of --help is in it, and roff reads it without a warning.
page=$prefix/share/man/man1/varnel.1
for option in $("$prefix/bin/varnel" --help | grep -o -- '--[a-z]*' | sort -u); do
  escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
  grep -q -- "$escaped" "$page" || fail "the manual page does not name $option"
done
grep -q '^\.SH EXIT STATUS' "$page" || fail "the manual page has no exit status"
grep -q 'VARNEL_NO_SSE42' "$page" || fail "the manual page has no environment"
grep -q 'screenshot' "$page" || fail "the manual page has no script lines"
grep -q '^\.SH "WINDOW, MOUSE AND KEYS"' "$page" || fail "the manual page has no keys and mouse"
grep -q 'Ctrl+Z' "$page" || fail "the manual page does not name the undo key"
grep -q '^\.SH PANEL' "$page" || fail "the manual page has no panel"
for button in rotary 'Mirror ch\.' 'Rm dup fac'; do
  grep -q "^\\\\fB$button\\\\fR" "$page" || fail "the manual page has no button $button"
done
if command -v groff > /dev/null; then
  groff -man -ww -z "$page" 2> "$work/groff.txt" || fail "groff failed on the manual page"
  [ ! -s "$work/groff.txt" ] || fail "groff warns: $(cat "$work/groff.txt")"
else
  skip groff "the manual page's roff"
fi
echo "install tree: program, desktop entry, thumbnailer, MIME types, icons and manual page in $prefix"
[ -z "$skipped" ] || echo "install tree: skipped (tools missing):${skipped#,}"
