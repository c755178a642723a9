#!/bin/bash
# Runs inside the VM (host root, read-only): udev, the gadget as the camera, its feeder; then the
# cases the host asks for, one at a time, until it asks for the end.
# Environment: glimm_aus (writable share), glimm_bau (build folder), glimm_quelle (source tree),
# glimm_roh (the feeder's raw recording), glimm_zyklen (unplug/replug cycles).
# A case NAME is asked for by an empty file auftraege/NAME; it writes into NAME/ and ends with NAME/rc.
set -u
aus="$glimm_aus"
bau="$glimm_bau"
roh="$bau/src/tools/glimmwarte-roh"
protokoll="$bau/tests/geraet/glimmwarte-quellenprotokoll"
fuetterer="$bau/tests/geraet/glimmwarte-fuetterer"
# The guest's own files: /tmp is the host's, read-only, as the build may live below it.
platz=/run/gast
mkdir -p "$platz"
export TMPDIR="$platz"
log() { echo "GERAET: $*"; }
t0=$(date +%s.%N)
zeit() { awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN{printf "%.2f", b-a}'; }
jetzt() { date +%s.%N; }

g=/sys/kernel/config/usb_gadget/kamera
geraet_anlegen() {
  mkdir -p $g && cd $g || return 1
  echo 0x2bdf > idVendor
  echo 0x0102 > idProduct
  mkdir -p strings/0x409
  echo Glimmwarte-Attrappe > strings/0x409/manufacturer
  echo Waermebildkamera > strings/0x409/product
  echo GW-0001 > strings/0x409/serialnumber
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

# the camera's capture node: not the gadget's own (below the UDC), not the metadata node
kameraknoten() {
  for v in /sys/class/video4linux/video*; do
    case "$(readlink -f "$v/device")" in *dummy_udc*) continue ;; esac
    [ "$(cat "$v/index" 2>/dev/null)" = 0 ] && echo "/dev/$(basename "$v")" && return 0
  done
  return 1
}
warte() { # SEKUNDEN BEFEHL…: until the command succeeds
  local bis=$(($(date +%s) + $1))
  shift
  while ! "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -ge "$bis" ] && return 1
    sleep 0.05
  done
}
# first line of a log after time SEIT that contains MUSTER
zeile_nach() { awk -v m="$2" -v s="$3" '$1 > s && index($0, m) { f = 1; exit } END { exit !f }' "$1"; }
# TERM: a background job of a script ignores INT, and the recorder keeps ignored signals ignored
beenden() { # PID: ends a program started here and gives its exit status
  kill -TERM "$1"
  wait "$1"
}
neu_laden() { # a changed rule set, applied to the camera's node
  udevadm control --reload
  udevadm trigger --action=change --subsystem-match=video4linux
  udevadm settle -t 30
}

fuetterer_pid=""
# The feeder is started before binding and waits for the gadget's node: its own start would
# otherwise add about a second to every plug-in under emulation.
einstecken() {
  "$fuetterer" --warten "$glimm_roh" 2>>"$aus/fuetterer.log" &
  fuetterer_pid=$!
  sleep 0.5
  t_ein=$(jetzt)
  echo dummy_udc.0 > $g/UDC || { log "UDC binden fehlgeschlagen"; return 1; }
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

# The cases' logs carry the source's lines and the script's own marks, each with its time; both
# append (>>), or one would write over the other.

fall_kameras() {
  udevadm info "$k" > kameras/udev-info.txt
  "$roh" kameras --json > kameras/kameras.json 2> kameras/kameras.err
}

fall_aufnehmen() {
  "$roh" aufnehmen "$aus/aufnehmen/aufnahme.yuyv" --sekunden 4 > aufnehmen/aufnehmen.out 2>&1
}

# Unplug/replug while the source runs: its states and frames, and at the start of each cycle its
# descriptors, device mappings and memory, all in one log with the times of unplug and plug-in.
fall_umstecken() {
  local p=umstecken/protokoll.log
  "$protokoll" $((30 + glimm_zyklen * 10)) "$glimm_roh" >> "$p" 2>&1 &
  local pid=$!
  if ! warte 30 zeile_nach "$p" "zustand laeuft" 0; then
    beenden "$pid"
    return 1
  fi
  local i
  for i in $(seq "$glimm_zyklen"); do
    sleep 1
    echo "$(jetzt) probe $i fds $(ls /proc/$pid/fd | wc -l) abbildungen $(grep -c /dev/video /proc/$pid/maps)" \
      "rss $(awk '/VmRSS/{print $2}' /proc/$pid/status)" >> "$p"
    local t_aus
    t_aus=$(jetzt)
    echo "$t_aus aus $i" >> "$p"
    ausstecken
    warte 5 zeile_nach "$p" "zustand keineKamera" "$t_aus"
    sleep 0.2
    einstecken || break
    echo "$t_ein ein $i" >> "$p"
    warte 15 zeile_nach "$p" "zustand laeuft" "$t_ein" || log "umstecken $i: läuft nicht wieder"
  done
  sleep 2
  beenden "$pid"
}

# Access for a user whose only group is glimmtest: refused while the node is root's and the video
# group's, granted by a group rule and a change event, without replugging; then the shipped rule's
# uaccess tag.
fall_zugriff() {
  local p=zugriff/protokoll.log gid=4711
  # a group udev can resolve, in a read-only /etc: a copy mounted over it
  cp /etc/group $platz/group && echo "glimmtest:x:$gid:" >> $platz/group && mount --bind $platz/group /etc/group
  stat -c "%u:%g %a" "$k" > zugriff/vorher.txt
  setpriv --reuid=65534 --regid=65534 --groups=$gid "$protokoll" 40 "$glimm_roh" >> "$p" 2>&1 &
  local pid=$!
  warte 20 zeile_nach "$p" "zustand keineFreigabe" 0
  echo "$(jetzt) regel" >> "$p"
  echo 'SUBSYSTEM=="video4linux", ATTRS{idVendor}=="2bdf", ATTRS{idProduct}=="0102", GROUP="glimmtest", MODE="0660"' \
    > /run/udev/rules.d/70-glimmwarte-pruefstand.rules
  neu_laden
  stat -c "%u:%g %a" "$k" > zugriff/nachher.txt
  warte 15 zeile_nach "$p" "zustand laeuft" 0
  sleep 1
  beenden "$pid"
  rm /run/udev/rules.d/70-glimmwarte-pruefstand.rules
  cp "$glimm_quelle/packaging/70-glimmwarte.rules" /run/udev/rules.d/
  neu_laden
  udevadm info "$k" > zugriff/uaccess.txt
  rm /run/udev/rules.d/70-glimmwarte.rules
  neu_laden
  umount /etc/group
}

# Busy: while another program streams the camera, our source says keineKamera (EBUSY from the
# driver); once that program ends, the watchdog's rebuild finds the camera free.
fall_belegt() {
  belegt_temp() { for f in $platz/.belegt.yuyv.*; do [ -s "$f" ] && return 0; done; return 1; }
  "$roh" aufnehmen $platz/belegt.yuyv --sekunden 60 > /dev/null 2>&1 &
  local a_pid=$!
  if ! warte 20 belegt_temp; then
    log "belegt: die erste Aufnahme streamt nicht"
    beenden "$a_pid"
    return 1
  fi
  local p=belegt/protokoll.log
  "$protokoll" 30 "$glimm_roh" >> "$p" 2>&1 &
  local p_pid=$!
  sleep 4
  beenden "$a_pid"
  local frei
  frei=$(jetzt)
  echo "$frei frei" >> "$p"
  warte 15 zeile_nach "$p" "zustand laeuft" "$frei"
  sleep 1
  beenden "$p_pid"
  rm -f $platz/belegt.yuyv
}

log "gast start $(zeit)"
# devtmpfs lacks /dev/fd, which shells and tools expect
[ -e /dev/fd ] || ln -s /proc/self/fd /dev/fd
# udevadm refuses to trigger inside a chroot otherwise
export SYSTEMD_IGNORE_CHROOT=1
/lib/systemd/systemd-udevd --daemon
udevadm trigger --action=add
udevadm settle -t 30
mkdir -p /run/udev/rules.d
log "udev bereit $(zeit)"
# the feeder reads its frames at every plug-in: from tmpfs, not over 9p under emulation
cp "$glimm_roh" $platz/quelle.yuyv && glimm_roh=$platz/quelle.yuyv
cp "$fuetterer" $platz/glimmwarte-fuetterer && fuetterer=$platz/glimmwarte-fuetterer
geraet_anlegen || { log "Gadget anlegen fehlgeschlagen"; exit 1; }
einstecken || exit 1
if ! warte 30 kameraknoten; then
  log "kein uvcvideo-Knoten nach $(zeit)"
  dmesg | tail -40
  exit 1
fi
k="$(kameraknoten)"
udevadm settle -t 30
log "bereit: Kamera $k nach $(zeit)"

# Waiting without a process per look: bash's read on a FIFO nobody writes times out by itself.
mkfifo $platz/ruhe
leerlauf_bis=$(($(date +%s) + ${glimm_leerlauf:-1200}))
cd "$aus" || exit 1
while [ "$(date +%s)" -lt "$leerlauf_bis" ]; do
  for a in auftraege/*; do
    [ -e "$a" ] || continue
    fall="${a#auftraege/}"
    rm -f "$a"
    [ "$fall" = ende ] && break 2
    if ! declare -F "fall_$fall" >/dev/null; then
      log "unbekannter Fall $fall"
      continue
    fi
    mkdir -p "$fall"
    log "$fall beginnt $(zeit)"
    "fall_$fall" > "$fall/gast.log" 2>&1
    echo $? > "$fall/rc"
    # a case that lost the camera leaves it plugged in for the next
    warte 15 kameraknoten || { ausstecken; einstecken; warte 15 kameraknoten; }
    k="$(kameraknoten)"
    log "$fall fertig $(zeit)"
    leerlauf_bis=$(($(date +%s) + ${glimm_leerlauf:-1200}))
  done
  read -r -t 0.3 _ <> $platz/ruhe
done

ausstecken
dmesg > "$aus/dmesg.txt"
log "ausgesteckt $(zeit)"
exit 0
