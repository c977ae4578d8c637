#!/usr/bin/env bash
# Installs the Debian package that `make deb` left with dpkg, wins a whole
# game with the installed /usr/games/parvona, purges the package and checks
# that nothing of it is left. It changes the system it runs on, so it runs
# only where told that the system is made for the run (scripts/debian.sh).
# Usage: PARVONA_THROWAWAY_SYSTEM=1 tests/package/install.sh DEB_BUILD_DIR TEST_BUILD_DIR
set -euo pipefail
debdir=$(realpath "$1")
testbuild=$(realpath "$2")

fail() { echo "install check: $*" >&2; exit 1; }
step() { echo "== $*"; }

[[ ${PARVONA_THROWAWAY_SYSTEM:-} == 1 ]] || fail "installs into this system; set PARVONA_THROWAWAY_SYSTEM=1 where that is meant"
[[ $(id -u) -eq 0 ]] || fail "dpkg needs root"
shopt -s nullglob
debs=("$debdir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one .deb in $debdir, found ${#debs[@]}"
deb=${debs[0]}
dpkg-query -W parvona >/dev/null 2>&1 && fail "parvona is installed already"

step "dpkg -i $(basename "$deb")"
# Its dependencies are the system's own packages, already here: nothing is
# fetched, and dpkg fails on any that this system lacks.
dpkg -i "$deb"
mapfile -t files < <(dpkg-query -L parvona | while read -r f; do [[ -f $f || -L $f ]] && echo "$f"; done)
[[ ${#files[@]} -gt 0 ]] || fail "dpkg lists no file of parvona"
[[ -x /usr/games/parvona ]] || fail "no /usr/games/parvona after installing"

step "a whole game won with the installed /usr/games/parvona"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/parvona-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
PARVONA_E2E_BUILD_DIR=$debdir PARVONA_E2E_PREFIX=/usr PARVONA_E2E_SCRATCH=$scratch \
    "$testbuild/bin/parvona_e2e_tests" --gtest_filter=Parvona.WholeGameIsWonByMatchingRevealedTilesAndOkEndsTheProgram

step "dpkg --purge parvona"
dpkg --purge parvona
dpkg-query -W parvona >/dev/null 2>&1 && fail "parvona is still known to dpkg after the purge"
for f in "${files[@]}"; do
    [[ -e $f || -L $f ]] && fail "$f is left after the purge"
done
[[ -e /usr/share/games/parvona ]] && fail "/usr/share/games/parvona is left after the purge"
echo "install check: installed, played and purged cleanly (${#files[@]} files)"
