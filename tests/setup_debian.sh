#!/bin/sh
# scripts/setup-debian against stand-ins for dpkg-query, apt-get and sudo: a required package that
# cannot be installed fails the set-up and is named; an optional one only warns, and the others
# are installed all the same; with everything there, apt-get is not run.
# usage: setup_debian.sh SOURCE_DIR WORK_DIR
set -eu
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
# The stand-ins read INSTALLED (packages present), UNAVAILABLE (packages apt-get cannot give) and
# UPDATE_FAILS; apt-get writes what it installed to $work/installed.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
for p in $INSTALLED; do [ "$p" = "$last" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
STUB
cat > "$work/bin/apt-get" <<STUB
#!/bin/sh
[ "\$1" = update ] && { [ -z "\${UPDATE_FAILS:-}" ]; exit \$?; }
shift
for p in "\$@"; do case "\$p" in -*) continue;; esac
  for u in \$UNAVAILABLE; do [ "\$u" = "\$p" ] && { echo "E: Unable to locate package \$p" >&2; exit 100; }; done
done
for p in "\$@"; do case "\$p" in -*) ;; *) echo "\$p" >> "$work/installed";; esac; done
STUB
printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*

required="build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev libmeshoptimizer-dev libassimp-dev parallel xvfb xauth x11-utils xfonts-base"
optional="zenity desktop-file-utils shared-mime-info groff-base"
failures=0
# case NAME STATUS INSTALLED UNAVAILABLE UPDATE_FAILS EXPECTED_INSTALLED EXPECTED_MESSAGE
case_() {
  rm -f "$work/installed" && touch "$work/installed"
  status=0
  INSTALLED=$3 UNAVAILABLE=$4 UPDATE_FAILS=$5 PATH="$work/bin:$PATH" "$source_dir/scripts/setup-debian" \
    > "$work/out.txt" 2>&1 || status=$?
  got=$(sort "$work/installed" | tr '\n' ' ')
  want=$(printf '%s\n' $6 | sort | tr '\n' ' ')
  [ -n "$6" ] || want=""
  ok=yes
  [ "$status" = "$2" ] || ok=no
  [ "$got" = "$want" ] || ok=no
  [ -z "$7" ] || grep -q -- "$7" "$work/out.txt" || ok=no
  if [ "$ok" = no ]; then
    echo "setup-debian, $1: status $status (expected $2), installed '$got' (expected '$want'), said:"
    cat "$work/out.txt"
    failures=$((failures + 1))
  fi
}
case_ "everything there" 0 "$required $optional" "" "" "" ""
case_ "an optional package cannot be had" 0 "$required" "zenity" "" "desktop-file-utils shared-mime-info groff-base" \
  "warning: the optional package zenity could not be installed"
case_ "a required package cannot be had" 1 "$optional" "libsdl2-dev" "" "" "cannot install the required packages:.*libsdl2-dev"
case_ "a required package is missing" 0 "${required#build-essential } $optional" "" "" "build-essential" ""
case_ "no package lists, only optional ones missing" 0 "$required" "$optional" "yes" "" \
  "warning: the optional package groff-base"
[ "$failures" = 0 ] || exit 1
echo "setup-debian: every case as expected"
