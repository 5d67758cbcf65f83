#!/usr/bin/env bash
# Builds the two Debian packages from a build folder, checks them as an installation would meet
# them, and runs the unpacked server once. Usage: package_test.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
work=$(mktemp -d /tmp/xumexam-packages.XXXXXX)
serverPid=
cleanup() {
    if [[ -n $serverPid ]]; then
        kill "$serverPid" 2>/dev/null || true
        wait "$serverPid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "package test: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
server_deb="$work/out/xumexam-server_${version}_${arch}.deb"
client_deb="$work/out/xumexam_${version}_${arch}.deb"
[[ -f $server_deb && -f $client_deb ]] || { ls "$work/out" >&2; fail "the packages are not named as expected"; }

# Errors fail the test; warnings are shown.
lintian --fail-on error "$server_deb" "$client_deb" ||
    fail "lintian reports errors"

for deb in "$server_deb" "$client_deb"; do
    dpkg -x "$deb" "$work/root"
done
root=$work/root

# path and mode of each file the packages must hold
expect_mode() {
    local path=$1 mode=$2
    [[ -e $root$path ]] || fail "$path is missing"
    local actual
    actual=$(stat -c %a "$root$path")
    [[ $actual == "$mode" ]] || fail "$path has mode $actual, not $mode"
}
expect_mode /usr/bin/xumexam-server 755
expect_mode /usr/bin/xumexam 755
expect_mode /etc/xumexam/xumexam-server.ini 640
expect_mode /lib/systemd/system/xumexam-server.service 644
expect_mode /usr/lib/sysusers.d/xumexam-server.conf 644
expect_mode /usr/share/man/man1/xumexam-server.1.gz 644
expect_mode /usr/share/man/man1/xumexam.1.gz 644
expect_mode /usr/share/applications/xumexam.desktop 644
expect_mode /usr/share/xumexam/Examrule.txt 644
expect_mode /usr/share/doc/xumexam-server/copyright 644
expect_mode /usr/share/doc/xumexam/copyright 644
control=$(dpkg-deb --ctrl-tarfile "$server_deb" | tar -t)
[[ $control == *"./conffiles"* ]] || fail "the server package has no conffiles"

# The dependencies: the libraries found by the scan and the plugins it cannot see.
expect_depends() {
    local deb=$1 depends
    shift
    depends=" $(dpkg-deb -f "$deb" Depends | tr ',|' '  ') "
    for package in "$@"; do
        [[ $depends == *" $package "* ]] || fail "$(basename "$deb") does not depend on $package:$depends"
    done
}
expect_depends "$server_deb" libqt6core6 libqt6sql6 libqt6sql6-sqlite libqt6sql6-psql libsystemd0 libsodium23 \
    libargon2-1 systemd
expect_depends "$client_deb" libqt6widgets6 libqt6webenginewidgets6 qt6-qpa-plugins fonts-noto-cjk

grep -qx 'ExecStart=/usr/bin/xumexam-server --config /etc/xumexam/xumexam-server.ini' \
    "$root/lib/systemd/system/xumexam-server.service" || fail "the unit does not start the packaged program"

# The unit as systemd reads it; its program is the unpacked one, and its manual page is
# checked above rather than looked up on this machine.
mkdir "$work/unit"
sed "s|/usr/bin/xumexam-server|$root/usr/bin/xumexam-server|" "$root/lib/systemd/system/xumexam-server.service" \
    >"$work/unit/xumexam-server.service"
systemd-analyze verify --man=no "$work/unit/xumexam-server.service" ||
    fail "systemd-analyze finds fault with the unit"

# The unpacked server on a throwaway database: it reports ready as a Type=notify unit does,
# answers the health check and stops at SIGTERM.
python3 - "$work" "$root" <<'PY' || fail "the unpacked server did not run as a service"
import os, re, signal, socket, subprocess, sys, time

work, root = sys.argv[1], sys.argv[2]
notify_path = os.path.join(work, "notify")
notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
notify.bind(notify_path)
notify.settimeout(20)
env = dict(os.environ, NOTIFY_SOCKET=notify_path)
server = subprocess.Popen(
    [root + "/usr/bin/xumexam-server", "--config", root + "/etc/xumexam/xumexam-server.ini",
     "--database", "sqlite:" + work + "/xumexam.db", "--listen", "127.0.0.1", "--port", "0"],
    cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
try:
    message = notify.recv(4096).decode()
    assert "READY=1" in message, message
    port = int(re.search(r"127\.0\.0\.1:(\d+)", message).group(1))
    with socket.create_connection(("127.0.0.1", port), timeout=10) as health:
        health.sendall(b"GET /health HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n")
        answer = b""
        while chunk := health.recv(4096):
            answer += chunk
    assert answer.startswith(b"HTTP/1.1 200") and answer.endswith(b"ok\n"), answer
    server.send_signal(signal.SIGTERM)
    assert "STOPPING=1" in notify.recv(4096).decode()
    output, _ = server.communicate(timeout=20)
    assert server.returncode == 0 and "xumexam-server stopped" in output, output
    assert os.stat(work + "/xumexam.db").st_mode & 0o077 == 0, "the database is readable by others"
except BaseException:
    server.kill()
    print(server.communicate()[0], file=sys.stderr)
    raise
PY

echo "package test: both packages built, checked and the server run"
