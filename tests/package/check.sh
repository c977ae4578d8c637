#!/usr/bin/env bash
# Checks the Debian package that `make deb` left: one file of the expected
# name, lintian-clean, its metainfo, desktop entry and manual valid, laid out
# as Debian's policy for games asks, translated into every language the game
# has, and a whole game won from the program unpacked from it.
# Usage: tests/package/check.sh DEB_BUILD_DIR TEST_BUILD_DIR
set -euo pipefail
debdir=$(realpath "$1")
testbuild=$(realpath "$2")

fail() { echo "package check: $*" >&2; exit 1; }
step() { echo "== $*"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$debdir/CMakeCache.txt")
arch=$(dpkg --print-architecture)
shopt -s nullglob
debs=("$debdir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one .deb in $debdir, found ${#debs[@]}"
deb=${debs[0]}
[[ $(basename "$deb") == "parvona_${version}_${arch}.deb" ]] || fail "unexpected name $(basename "$deb")"

step "lintian $(basename "$deb")"
lintian --fail-on error,warning --tag-display-limit 0 "$deb"

step "control fields"
control=$(dpkg-deb -f "$deb")
# What dpkg-shlibdeps found on the system the package was built on.
grep '^Depends:' <<<"$control"
grep -qx 'Section: games' <<<"$control" || fail "section is not games"
grep -qx 'Priority: optional' <<<"$control" || fail "priority is not optional"
grep -qx 'Maintainer: Parvona developers <parvona@example.org>' <<<"$control" || fail "wrong maintainer"
for dep in fonts-liberation2 fonts-dejavu-core libqt6widgets6 libc6; do
    grep -q "^Depends:.*\b$dep\b" <<<"$control" || fail "Depends lacks $dep"
done
grep -qx 'Suggests: qt6-wayland' <<<"$control" || fail "Suggests is not qt6-wayland"
grep -qx 'Recommends: fonts-noto-cjk, fonts-lohit-deva' <<<"$control" || fail "Recommends is not fonts-noto-cjk, fonts-lohit-deva"

root=$(mktemp -d "${TMPDIR:-/tmp}/parvona-deb.XXXXXX")
trap 'rm -rf "$root" "$root.scratch"' EXIT
step "dpkg-deb -x into $root"
dpkg-deb -x "$deb" "$root"

step "layout"
[[ -x $root/usr/games/parvona ]] || fail "no /usr/games/parvona"
for name in a b c d e f 8 9 10 11 12 13 back_m; do
    [[ -f $root/usr/share/games/parvona/drive_c/parvona/$name.gif ]] || fail "no picture $name.gif"
done
for f in usr/share/applications/org.example.Parvona.desktop \
    usr/share/metainfo/org.example.Parvona.metainfo.xml \
    usr/share/icons/hicolor/{32x32,64x64,128x128}/apps/org.example.Parvona.png \
    usr/share/man/man6/parvona.6.gz usr/share/doc/parvona/copyright usr/share/doc/parvona/changelog.gz; do
    [[ -f $root/$f ]] || fail "no /$f"
done

step "the desktop entry, the metainfo and the program in every language of po/LINGUAS"
entry=$root/usr/share/applications/org.example.Parvona.desktop
metainfo=$root/usr/share/metainfo/org.example.Parvona.metainfo.xml
# msgfmt --xml of gettext 0.23 writes the BCP 47 language tag (pt-BR,
# zh-Hans-CN), earlier ones the locale's name (pt_BR, zh_CN); the package was
# built with this system's.
gettext_version=$(LC_ALL=C msgfmt --version | sed -n '1s/.* \([0-9]*\.[0-9]*\).*/\1/p')
# The languages as the build read them from po/LINGUAS.
languages=$(sed -n 's/^PARVONA_LANGUAGES:INTERNAL=//p' "$debdir/CMakeCache.txt")
[[ -n $languages ]] || fail "the build names no languages"
for language in ${languages//;/ }; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$language\]=" "$entry" || fail "the desktop entry has no $key[$language]"
    done
    tag=$language
    if dpkg --compare-versions "$gettext_version" ge 0.23; then
        # The BCP 47 tag, which names Chinese with its script.
        case $language in
            zh_CN | zh_SG) tag=zh-Hans-${language#zh_} ;;
            zh_TW | zh_HK | zh_MO) tag=zh-Hant-${language#zh_} ;;
            *) tag=${language//_/-} ;;
        esac
    fi
    grep -q "<summary xml:lang=\"$tag\">" "$metainfo" || fail "the metainfo has no summary in $language ($tag)"
    grep -q "<p xml:lang=\"$tag\">" "$metainfo" || fail "the metainfo has no description in $language ($tag)"
done
# The program's translations are built into it: with no display, its one
# line comes in the session's language.
line=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=de \
    "$root/usr/games/parvona" 2>&1 || true)
[[ $line == "parvona: es konnte kein Display geöffnet werden;"* ]] || fail "the program does not speak German: $line"

step "appstreamcli validate --no-net --pedantic"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.Parvona.metainfo.xml"
appstreamcli validate-tree --no-net --pedantic "$root"
step "desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/org.example.Parvona.desktop"
# By its full path: /usr/games is not on every PATH.
grep -qx 'Exec=/usr/games/parvona' "$root/usr/share/applications/org.example.Parvona.desktop" ||
    fail "the desktop entry does not start /usr/games/parvona"
step "mandoc -T lint"
mandoc -T lint "$root/usr/share/man/man6/parvona.6.gz"

step "a whole game won from the unpacked /usr/games/parvona"
PARVONA_E2E_BUILD_DIR=$debdir PARVONA_E2E_PREFIX=$root/usr PARVONA_E2E_SCRATCH=$root.scratch \
    "$testbuild/bin/parvona_e2e_tests" --gtest_filter=Parvona.WholeGameIsWonByMatchingRevealedTilesAndOkEndsTheProgram
echo "package check: all passed"
