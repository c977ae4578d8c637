#!/usr/bin/env bash
# The part of scripts/debian.sh that runs in the run's own namespaces, as
# root of its user namespace: the system's mounts, then in it the suite, the
# package and its check (or CMD, in the checkout).
# Usage: debian-inside.sh ROOT JOBS NAME [CMD ARG...]
set -euo pipefail
root=$1 jobs=$2 name=$3
shift 3

if [[ -z ${PARVONA_IN_SYSTEM:-} ]]; then
    # Its own /proc, /dev/shm and /tmp; /sys and /dev as the host's.
    # Loopback only, brought up for the X servers' and D-Bus's sockets.
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    ip link set lo up
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb PARVONA_IN_SYSTEM=1 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash /parvona/scripts/debian-inside.sh / "$jobs" "$name" "$@"
fi

cd /parvona
if [[ $# -gt 0 ]]; then
    exec "$@"
fi
. /etc/os-release
echo "== $PRETTY_NAME"
failed=
make test PARVONA_REQUIRE_TEST_TOOLS=ON JOBS="$jobs" || failed="make test"
# The package is made and checked whatever the suite found, so that one run
# shows both.
{ make deb JOBS="$jobs" && bash tests/package/check.sh build-deb build &&
    PARVONA_THROWAWAY_SYSTEM=1 bash tests/package/install.sh build-deb build; } || failed="$failed make deb"
[[ -z $failed ]] || { echo "== $name: failed: $failed"; exit 1; }
