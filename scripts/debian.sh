#!/usr/bin/env bash
# The whole suite, the Debian package and its check, in a Debian 13 (trixie)
# or Debian 14 (forky, testing until it is released) system made afresh for
# the run with mmdebstrap, from the package registry that this machine's apt
# uses; the committed checkout is cloned into it. There the package is also
# installed, played and purged (tests/package/install.sh), which no shared
# machine should be put through.
# Usage: scripts/debian.sh 12|13|14 [CMD ARG...]   (12: a clean Debian 12
#                      system beside a Debian 12 machine's own suite)
#                      (as root or with sudo; `make test-debian13`, `make test-debian14`)
#   CMD          run CMD in the checkout inside instead of the suite (with
#                DEBIAN_SYSTEM, to try a change in a kept system)
#   JOBS         parallel build and test jobs inside (default: nproc)
#   DEBIAN_KEEP=1  keep the system and its build trees afterwards (the folder
#                is named at the end), to look at what failed
#   DEBIAN_SYSTEM=DIR  use the system kept in DIR as it is: no new system and
#                no new clone (implies DEBIAN_KEEP=1)
#   TMPDIR       where the system is made (default /var/tmp; it takes about 2 GB)
#
# The packages are installed while the system is made, from the groups of
# scripts/deps.sh that `make test` and `make deb` ask for, so the run inside
# needs no network. It runs in user, mount, PID and network namespaces of its
# own (scripts/debian-inside.sh): its X displays, D-Bus sockets (abstract ones
# included), processes and /tmp are not the host's, and its root is root of
# its user namespace only, host user $USERNS_BASE, so a host program that
# looks for root's processes does not find its own: Orca refuses to start
# while another Orca of the same user runs, and the host's would otherwise
# see the system's. A suite may run on the host at the same time. Every mount
# and process of the run ends with the namespaces, whatever way the script
# ends.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

case ${1:-} in
12) release=12 suite=bookworm aptopt=() ;;
13) release=13 suite=trixie aptopt=() ;;
# Testing's Release file is not renewed on the registry once it is past its
# Valid-Until date; the packages' own checksums are still checked.
14) release=14 suite=forky aptopt=(--aptopt='Acquire::Check-Valid-Until "false"') ;;
*) echo "usage: scripts/debian.sh 12|13|14 [CMD ARG...]" >&2; exit 2 ;;
esac
shift
name="Debian $release"

if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "debian.sh: needs root or sudo (mmdebstrap, namespaces)" >&2; exit 1; }
    exec sudo --preserve-env=JOBS,DEBIAN_KEEP,DEBIAN_SYSTEM,TMPDIR bash "$0" "$release" "$@"
fi
bash scripts/deps.sh debian

# The host users that the system's users 0 to 65535 are: far above any that
# a Debian system gives out (adduser stops at 59999, nobody is 65534).
USERNS_BASE=1000000000

# The registry apt here is configured with: the first Debian archive named
# in its sources (deb822 .sources files, then sources.list), not a security
# or ports one.
mirror() {
    local uri
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        sed -n 's/^URIs:[[:space:]]*//p' | tr ' ' '\n' | grep -v -e '-security' -e '^$' | head -n 1 || true)
    if [[ -z $uri && -f /etc/apt/sources.list ]]; then
        uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /=/ && $i !~ /\]$/) { print $i; exit } }' \
            /etc/apt/sources.list | grep -v -e '-security' | head -n 1 || true)
    fi
    [[ -n $uri ]] || { echo "debian.sh: no Debian archive found in apt's sources" >&2; exit 1; }
    echo "$uri"
}
JOBS=${JOBS:-$(nproc)}

if [[ -n ${DEBIAN_SYSTEM:-} ]]; then
    root=$(realpath "$DEBIAN_SYSTEM")
    [[ -d $root/parvona ]] || { echo "debian.sh: no kept system in $root" >&2; exit 1; }
    DEBIAN_KEEP=1
else
    root=$(mktemp -d "${TMPDIR:-/var/tmp}/parvona-debian$release.XXXXXX")
fi
ns_pid=
tidy() {
    local status=$?
    trap - EXIT INT TERM HUP
    # Every step below is tried, whatever the one before it found.
    set +e +o pipefail
    # The run's processes and mounts live in its namespaces; ending its first
    # process ends them all. Anything still mounted below the system (a
    # mmdebstrap that was stopped half way) is let go of, deepest first,
    # before the folder goes; rm never crosses into another file system.
    [[ -n $ns_pid ]] && kill -KILL "$ns_pid" 2>/dev/null && wait "$ns_pid" 2>/dev/null
    findmnt -rn -o TARGET | grep -F "$root/" | sort -r | while read -r m; do umount -l "$m" || true; done
    echo "debian.sh: ${SECONDS} s in all"
    if [[ ${DEBIAN_KEEP:-0} == 1 ]]; then
        echo "debian.sh: the system is kept in $root (DEBIAN_SYSTEM=$root scripts/debian.sh $release CMD runs CMD in it)"
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap tidy EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if [[ -z ${DEBIAN_SYSTEM:-} ]]; then
    MIRROR=$(mirror)
    # The packages of the groups the run's make targets install.
    mapfile -t packages < <(bash scripts/deps.sh --list build test package | sort -u)
    packages+=(ca-certificates)
    include=$(IFS=,; echo "${packages[*]}")
    echo "== mmdebstrap $suite from $MIRROR into $root"
    mmdebstrap --variant=apt "${aptopt[@]}" --include="$include" "$suite" "$root" "deb $MIRROR $suite main"

    echo "== clone $(git -C "$repo" rev-parse --short HEAD) of $repo"
    git clone --quiet --no-hardlinks "$repo" "$root/parvona"
    # Made by the host's root, the files become the namespace's root's.
    python3 scripts/userns.py shift "$root" "$USERNS_BASE"
fi

if [[ $# -gt 0 ]]; then
    echo "== $* in $name"
else
    echo "== make test, make deb and the package check on $name"
fi
python3 scripts/userns.py run "$USERNS_BASE" \
    unshare --mount --pid --net --fork --kill-child \
    bash "$root/parvona/scripts/debian-inside.sh" "$root" "$JOBS" "$name" "$@" &
ns_pid=$!
status=0
wait "$ns_pid" || status=$?
ns_pid=
[[ $status -eq 0 && $# -eq 0 ]] && echo "== $name: the whole suite and the package check passed"
exit "$status"
