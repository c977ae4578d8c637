#!/usr/bin/env bash
# The whole suite, the Debian package and its check, in a Debian 13 (trixie)
# system made afresh for the run with mmdebstrap, from the package registry
# that this machine's apt uses; the committed checkout is cloned into it.
# There the package is also installed, played and purged
# (tests/package/install.sh), which no shared machine should be put through.
# Usage: scripts/debian13.sh   (as root or with sudo; `make test-debian13`)
#   JOBS        parallel build and test jobs inside (default: nproc)
#   D13_KEEP=1  keep the system and its build trees afterwards (the folder is
#               named at the end), to look at what failed
#   TMPDIR      where the system is made (default /var/tmp; it takes about 2 GB)
#
# The packages are installed while the system is made, from the groups of
# scripts/deps.sh that `make test` and `make deb` ask for, so the run inside
# needs no network. It runs in mount, PID and network namespaces of its own:
# its X displays, D-Bus sockets (abstract ones included), Orca and /tmp are
# not the host's, so a suite may run on the host at the same time. Every
# mount and process of the run ends with the namespaces, whatever way the
# script ends.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "debian13.sh: needs root or sudo (mmdebstrap, chroot)" >&2; exit 1; }
    exec sudo --preserve-env=JOBS,D13_KEEP,TMPDIR bash "$0" "$@"
fi
bash scripts/deps.sh debian13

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
    [[ -n $uri ]] || { echo "debian13.sh: no Debian archive found in apt's sources" >&2; exit 1; }
    echo "$uri"
}
MIRROR=$(mirror)
JOBS=${JOBS:-$(nproc)}

root=$(mktemp -d "${TMPDIR:-/var/tmp}/parvona-debian13.XXXXXX")
unshare_pid=
tidy() {
    local status=$?
    trap - EXIT INT TERM HUP
    # Every step below is tried, whatever the one before it found.
    set +e +o pipefail
    # The run's processes and mounts live in its namespaces; ending its first
    # process ends them all. Anything still mounted below the system (a
    # mmdebstrap that was stopped half way) is let go of, deepest first,
    # before the folder goes; rm never crosses into another file system.
    [[ -n $unshare_pid ]] && kill -KILL "$unshare_pid" 2>/dev/null && wait "$unshare_pid" 2>/dev/null
    findmnt -rn -o TARGET | grep -F "$root/" | sort -r | while read -r m; do umount -l "$m" || true; done
    echo "debian13.sh: ${SECONDS} s in all"
    if [[ ${D13_KEEP:-0} == 1 ]]; then
        echo "debian13.sh: the system is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap tidy EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The packages of the groups the run's make targets install.
mapfile -t packages < <(bash scripts/deps.sh --list build test package | sort -u)
packages+=(ca-certificates)
include=$(IFS=,; echo "${packages[*]}")
echo "== mmdebstrap trixie from $MIRROR into $root"
mmdebstrap --variant=apt --include="$include" trixie "$root" "deb $MIRROR trixie main"

echo "== clone $(git -C "$repo" rev-parse --short HEAD) of $repo"
git clone --quiet --no-hardlinks "$repo" "$root/parvona"

# Inside: its own /proc, /dev/shm and /tmp; /sys and /dev as the host's.
# Loopback only, brought up for the X servers' and D-Bus's sockets. The
# package is made and checked whatever the suite found, so that one run
# shows both.
inside='set -e
root=$1
mount --make-rprivate /
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
ip link set lo up
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb JOBS="$2" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /parvona && . /etc/os-release && echo \"== \$PRETTY_NAME\"
        failed=
        make test PARVONA_REQUIRE_TEST_TOOLS=ON JOBS=\$JOBS || failed=\"make test\"
        { make deb JOBS=\$JOBS && bash tests/package/check.sh build-deb build &&
          PARVONA_THROWAWAY_SYSTEM=1 bash tests/package/install.sh build-deb build; } || failed=\"\$failed make deb\"
        [[ -z \$failed ]] || { echo \"== Debian 13: failed: \$failed\"; exit 1; }"'
echo "== make test, make deb and the package check on Debian 13"
unshare --mount --pid --net --fork --kill-child bash -c "$inside" bash "$root" "$JOBS" &
unshare_pid=$!
status=0
wait "$unshare_pid" || status=$?
unshare_pid=
[[ $status -eq 0 ]] && echo "== Debian 13: the whole suite and the package check passed"
exit "$status"
