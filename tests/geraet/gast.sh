#!/bin/bash
# Runs inside the VM (host root, read-only): gadget as the camera, feeder, udev, our tools.
# Environment: glimm_aus (writable share), glimm_bau (build folder), glimm_roh (raw recording).
set -u
aus="$glimm_aus"
bau="$glimm_bau"
fuetterer="$aus/glimmwarte-fuetterer"
log() { echo "GERAET: $*"; }
t0=$(date +%s.%N)
zeit() { awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN{printf "%.2f", b-a}'; }

g=/sys/kernel/config/usb_gadget/kamera
geraet_anlegen() {
  mkdir -p $g && cd $g || return 1
  echo 0x2bdf > idVendor
  echo 0x0102 > idProduct
  mkdir -p strings/0x409
  echo Glimmwarte-Attrappe > strings/0x409/manufacturer
  echo Waermebildkamera > strings/0x409/product
  f=functions/uvc.0
  mkdir -p $f/control/header/h
  # configfs takes absolute link targets only
  ln -s $g/$f/control/header/h $f/control/class/fs/h
  ln -s $g/$f/control/header/h $f/control/class/ss/h
  mkdir -p $f/streaming/uncompressed/u/196p
  r=$f/streaming/uncompressed/u/196p
  echo 256 > $r/wWidth
  echo 196 > $r/wHeight
  echo 100352 > $r/dwMaxVideoFrameBufferSize
  echo 400000 > $r/dwDefaultFrameInterval
  echo 400000 > $r/dwFrameInterval
  mkdir -p $f/streaming/header/h
  ln -s $g/$f/streaming/uncompressed/u $f/streaming/header/h/u
  for k in fs hs ss; do ln -s $g/$f/streaming/header/h $f/streaming/class/$k/h; done
  echo 1024 > $f/streaming_maxpacket
  mkdir -p configs/c.1/strings/0x409
  echo Kamera > configs/c.1/strings/0x409/configuration
  ln -s $g/$f configs/c.1/uvc.0
  cd /
}

# the gadget's own node is the one whose device lies below the UDC
gadgetknoten() {
  for v in /sys/class/video4linux/video*; do
    case "$(readlink -f "$v/device")" in *dummy_udc*) echo "/dev/$(basename "$v")"; return 0 ;; esac
  done
  return 1
}
kameraknoten() {
  for v in /sys/class/video4linux/video*; do
    case "$(readlink -f "$v/device")" in *dummy_udc*) continue ;; esac
    [ "$(cat "$v/index" 2>/dev/null)" = 0 ] && echo "/dev/$(basename "$v")" && return 0
  done
  return 1
}
warte() { # SEKUNDEN BEFEHL…: until the command succeeds
  local bis=$(( $(date +%s) + $1 )); shift
  while ! "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -ge "$bis" ] && return 1
    sleep 0.1
  done
}

fuetterer_pid=""
# the feeder is started before binding and waits for the gadget's node: its own start would
# otherwise add about a second to every plug-in under emulation
einstecken() {
  "$fuetterer" --warten "$glimm_roh" 2>>"$aus/fuetterer.log" &
  fuetterer_pid=$!
  sleep 0.5
  t_bind=$(date +%s.%N)
  echo "$t_bind binden" >> "$aus/fuetterer.log"
  echo dummy_udc.0 > $g/UDC || { log "UDC binden fehlgeschlagen"; return 1; }
  echo "$(date +%s.%N) gebunden" >> "$aus/fuetterer.log"
}
# Unbinding waits until the feeder has closed the node; stopping the feeder first instead
# races its STREAMOFF against the host's running transfers in the 6.1 gadget (list corruption).
ausstecken() {
  echo "" > $g/UDC
  if [ -n "$fuetterer_pid" ]; then
    warte 3 sh -c "! kill -0 $fuetterer_pid" || { log "Fütterer endet nicht"; kill -9 "$fuetterer_pid"; }
    wait "$fuetterer_pid" 2>/dev/null
  fi
  fuetterer_pid=""
}

log "gast start $(zeit)"
# devtmpfs lacks these; bash's process substitution needs /dev/fd
[ -e /dev/fd ] || ln -s /proc/self/fd /dev/fd
# udevadm refuses to trigger inside a chroot otherwise
export SYSTEMD_IGNORE_CHROOT=1
/lib/systemd/systemd-udevd --daemon
udevadm trigger --action=add
udevadm settle -t 30
log "udev bereit $(zeit)"
# the feeder reads its frames at every plug-in: from tmpfs, not over 9p under emulation
cp "$glimm_roh" /tmp/quelle.yuyv && glimm_roh=/tmp/quelle.yuyv
cp "$fuetterer" /tmp/glimmwarte-fuetterer && fuetterer=/tmp/glimmwarte-fuetterer
geraet_anlegen || { log "Gadget anlegen fehlgeschlagen"; exit 1; }
einstecken || exit 1
if warte 30 kameraknoten; then
  k="$(kameraknoten)"
  udevadm settle -t 30
  log "kamera $k nach $(zeit)"
  udevadm info "$k" > "$aus/udev-info.txt"
  cat "$aus/udev-info.txt"
else
  log "kein uvcvideo-Knoten nach $(zeit)"
  dmesg | tail -40
  exit 1
fi

"$bau/src/tools/glimmwarte-roh" kameras --json > "$aus/kameras.json" 2> "$aus/kameras.err"
log "kameras rc=$? $(zeit)"
cat "$aus/kameras.json" "$aus/kameras.err"

"$bau/src/tools/glimmwarte-roh" aufnehmen "$aus/aufnahme.yuyv" --sekunden 4 > "$aus/aufnehmen.out" 2>&1
log "aufnehmen rc=$? $(zeit) bytes=$(stat -c %s "$aus/aufnahme.yuyv" 2>/dev/null)"
cat "$aus/aufnehmen.out"
# Access through a group rule: unprivileged, with plugdev only, before and after the rule
if [ "${glimm_zugriff:-0}" = 1 ]; then
  gruppe=$(getent group plugdev | cut -d: -f3)
  als_nutzer() { setpriv --reuid=65534 --regid=65534 --groups="$gruppe" "$@"; }
  ls -l "$k" | sed 's/^/GERAET: vorher /'
  als_nutzer "$bau/src/tools/glimmwarte-roh" kameras --json > "$aus/zugriff-vorher.json" 2>/dev/null
  mkdir -p /run/udev/rules.d
  echo 'SUBSYSTEM=="video4linux", ATTRS{idVendor}=="2bdf", ATTRS{idProduct}=="0102", GROUP="plugdev", MODE="0660"' \
    > /run/udev/rules.d/70-glimmwarte-pruefstand.rules
  udevadm control --reload
  udevadm trigger --action=change "$k"
  udevadm settle -t 30
  ls -l "$k" | sed 's/^/GERAET: nachher /'
  als_nutzer "$bau/src/tools/glimmwarte-roh" kameras --json > "$aus/zugriff-nachher.json" 2>/dev/null
  rm /run/udev/rules.d/70-glimmwarte-pruefstand.rules
  udevadm control --reload
  udevadm trigger --action=change "$k"
  udevadm settle -t 30
  log "zugriff fertig $(zeit)"
fi

# Busy: while another program streams the camera, our source says keineKamera (EBUSY from the
# driver); once that program ends, the watchdog's rebuild finds the camera free.
belegt_temp() { for f in /tmp/.belegt.yuyv.*; do [ -s "$f" ] && return 0; done; return 1; }
"$bau/src/tools/glimmwarte-roh" aufnehmen /tmp/belegt.yuyv --sekunden 60 >/dev/null 2>&1 &
a_pid=$!
if warte 20 belegt_temp; then
  "$bau/tests/geraet/glimmwarte-quellenprotokoll" 15 > "$aus/belegt.log" 2>&1 &
  p_pid=$!
  sleep 4
  # TERM: a background job of a script ignores INT, and the recorder keeps ignored signals ignored
  kill -TERM "$a_pid"; wait "$a_pid" 2>/dev/null
  date +%s.%N > "$aus/belegt-frei.txt"
  wait "$p_pid"
  log "belegt fertig $(zeit)"
else
  log "belegt: die erste Aufnahme streamt nicht"
  kill -TERM "$a_pid"; wait "$a_pid" 2>/dev/null
fi
rm -f /tmp/belegt.yuyv

# Unplug/replug while recording: how long until our source reports it, and runs again.
zeile_seit() { # MUSTER SEIT: first line matching after time SEIT, as its delay in seconds
  awk -v m="$1" -v s="$2" '$1 > s && index($0, m) { printf "%.2f", $1 - s; f=1; exit } END { exit !f }' "$aus/umstecken.log"
}
warte_zeile() { # MUSTER SEIT SEKUNDEN
  local bis=$(( $(date +%s) + $3 ))
  while ! zeile_seit "$1" "$2"; do
    [ "$(date +%s)" -ge "$bis" ] && echo "nie" && return 1
    sleep 0.05
  done
}
zyklen="${glimm_zyklen:-0}"
if [ "$zyklen" -gt 0 ]; then
  : > "$aus/umstecken.log"
  "$bau/src/tools/glimmwarte-roh" aufnehmen /tmp/umstecken.yuyv --sekunden $((20 + zyklen * 8)) \
    2> >(while IFS= read -r z; do echo "$(date +%s.%N) $z"; done >> "$aus/umstecken.log") >/dev/null &
  roh_pid=$!
  warte_zeile "läuft" 0 30 >/dev/null || log "umstecken: läuft nie"
  for i in $(seq "$zyklen"); do
    sleep 1
    t_aus=$(date +%s.%N)
    ausstecken
    weg=$(warte_zeile "Keine Wärmebildkamera" "$t_aus" 5)
    sleep 0.5
    einstecken
    t_ein=$t_bind
    warte 15 kameraknoten
    knoten=$(awk -v a="$t_ein" -v b="$(date +%s.%N)" 'BEGIN{printf "%.2f", b-a}')
    da=$(warte_zeile "läuft" "$t_ein" 15)
    log "umstecken $i: keineKamera nach $weg s, Knoten nach $knoten s, laeuft nach $da s, fds $(ls /proc/$roh_pid/fd 2>/dev/null | wc -l), rss $(awk '/VmRSS/{print $2}' /proc/$roh_pid/status 2>/dev/null) kB"
  done
  kill -TERM "$roh_pid" 2>/dev/null; wait "$roh_pid"
  log "umstecken fertig $(zeit)"
fi

dmesg | grep -i -E "uvc|usb|dummy" | tail -30 > "$aus/dmesg.txt"
ausstecken
log "ausgesteckt $(zeit)"
exit 0
