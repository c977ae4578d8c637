#!/usr/bin/env bash
# Installs the Debian packages that a make target needs and the machine lacks.
# Usage: scripts/deps.sh GROUP...   (groups: build, test, sanitize, fuzz, bench, package, format, tidy, debian)
#        scripts/deps.sh --list GROUP...   prints the groups' packages, one a line, installs nothing
set -euo pipefail

# build: the drawing tool letters the pictures' words from font files, Arabic
# in Noto Kufi Arabic (fonts-noto-core), Hindi in Lohit Devanagari
# (fonts-lohit-deva), and Japanese, Chinese and Korean in Noto Sans CJK
# (which the window's tests also need for those languages' labels); every
# font package here is in Debian 12, 13 and 14.
# test: locales generates the session locale of each language, in which the
# language tests start the game (see session_locales below), and holds the
# system's locale aliases that the choice of language reads.
# sanitize: the sanitizer build is clang's (the default one GCC's), so that
# the tree builds with both; libclang-rt-dev holds its sanitizers' runtime.
# fuzz: libclang-rt-dev holds the runtime of Debian's default clang, with
# libFuzzer, which clang itself only recommends; gettext's msgfmt makes the
# desktop entry and metainfo that every configuration builds.
declare -A groups=(
    [build]="cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools gettext libgl-dev libxcb1-dev fonts-liberation2 fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-lohit-deva"
    [test]="locales libgtest-dev libgmock-dev python3 weston qt6-wayland qt6-base-private-dev xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox icewm strace libx11-dev libxtst-dev dbus-x11 dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 orca speech-dispatcher speech-dispatcher-espeak-ng pulseaudio pulseaudio-utils appstream desktop-file-utils mandoc"
    [sanitize]="clang libclang-rt-dev"
    [fuzz]="cmake make clang libclang-rt-dev gettext"
    [bench]="libbenchmark-dev xvfb xauth xdotool x11-utils openbox libx11-dev libxext-dev libxtst-dev"
    [package]="dpkg-dev file lintian appstream desktop-file-utils mandoc"
    [format]="clang-format-14 git"
    [tidy]="clang-tidy-14 git"
    # The whole suite and the package check again in a fresh Debian 13 or 14
    # system (scripts/debian.sh): mmdebstrap makes it, git clones the checkout
    # into it, python3 runs it in a user namespace of its own, ip brings up
    # the loopback of its private network.
    [debian]="mmdebstrap git python3 iproute2"
)

# The session locale of a player of each language (test group): the game
# runs in it as on that player's desktop.
session_locales="de_DE fr_FR es_ES it_IT pt_BR pl_PL ru_RU uk_UA ja_JP zh_CN ar_EG tr_TR el_GR vi_VN hi_IN ko_KR he_IL zh_TW"

list=false
if [[ ${1:-} == --list ]]; then
    list=true
    shift
fi

want=()
for g in "$@"; do
    [[ -n "${groups[$g]:-}" ]] || { echo "deps.sh: unknown group '$g'" >&2; exit 2; }
    if $list; then
        printf '%s\n' ${groups[$g]}
        continue
    fi
    for p in ${groups[$g]}; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            want+=("$p")
        fi
    done
done
$list && exit 0

sudo=()
as_root() {
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to $1" >&2; exit 1; }
        sudo=(sudo)
    fi
}

if [[ ${#want[@]} -gt 0 ]]; then
    echo "Installing: ${want[*]}"
    as_root "install ${want[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${want[@]}"
fi

if [[ " $* " == *" test "* ]]; then
    installed=$(locale -a 2>/dev/null)
    for l in $session_locales; do
        if ! grep -qx "$l.utf8" <<<"$installed"; then
            echo "Generating the locale $l.UTF-8"
            as_root "generate the locale $l.UTF-8"
            "${sudo[@]}" localedef -i "$l" -f UTF-8 "$l.UTF-8"
        fi
    done
fi
