#!/usr/bin/env bash
# Starts or stops the PC/SC daemon with one virtual reader (vpcd) for the NFC tests.
# Usage: pcscd_fixture.sh start|stop <state folder>
# Only one pcscd can run on a machine: the tests that use it share a CTest resource lock.
set -u
action=$1
dir=$2
socket=/run/pcscd/pcscd.comm
driver=/usr/lib/pcsc/drivers/serial/libifdvpcd.so

stop() {
  if [ -f "$dir/pcscd.pid" ]; then
    pid=$(cat "$dir/pcscd.pid")
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    rm -f "$dir/pcscd.pid"
  fi
}

case "$action" in
start)
  stop
  if pgrep -x pcscd >/dev/null; then
    echo "pcscd_fixture: another pcscd is running" >&2
    exit 1
  fi
  # A daemon killed hard leaves its socket behind, which would look like a ready daemon.
  rm -f "$socket"
  mkdir -p "$dir/reader.conf.d"
  cat >"$dir/reader.conf.d/vpcd" <<CONF
FRIENDLYNAME "Virtual PCD"
DEVICENAME   /dev/null:0x8C7B
LIBPATH      $driver
CHANNELID    0x8C7B
CONF
  pcscd -f -i -c "$dir/reader.conf.d" >"$dir/pcscd.log" 2>&1 &
  echo $! >"$dir/pcscd.pid"
  # Ready once it listens and has added the configured readers; a loaded machine is slow.
  for _ in $(seq 300); do
    [ -S "$socket" ] && grep -q "daemon ready" "$dir/pcscd.log" && exit 0
    sleep 0.05
  done
  echo "pcscd_fixture: pcscd did not come up" >&2
  cat "$dir/pcscd.log" >&2
  stop
  exit 1
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop <folder>" >&2
  exit 2
  ;;
esac
