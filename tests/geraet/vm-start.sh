#!/usr/bin/env bash
# Boots the rig's VM in the background and waits until the camera is plugged in and named by udev.
# The VM then runs the cases fall.sh asks for, until vm-ende.sh. Aufruf: vm-start.sh BAUORDNER
set -euo pipefail
hier="$(cd "$(dirname "$0")" && pwd)"
bau="$(cd "${1:?Aufruf: vm-start.sh BAUORDNER}" && pwd)"
. "$hier/vm-gemeinsam.sh"

fehlend=()
for b in qemu-system-x86_64 cpio depmod modprobe patch setpriv udevadm; do
  command -v "$b" >/dev/null || fehlend+=("$b")
done
[ -x /lib/systemd/systemd-udevd ] || fehlend+=(systemd-udevd)
[ -x /bin/busybox ] || fehlend+=(busybox)
[ ${#fehlend[@]} -eq 0 ] || scheitern "es fehlt ${fehlend[*]}; scripts/setup --test installiert es"
for p in src/tools/glimmwarte-roh src/tools/glimmwarte-szene tests/geraet/glimmwarte-quellenprotokoll \
  tests/geraet/glimmwarte-fuetterer; do
  [ -x "$bau/$p" ] || scheitern "$bau/$p fehlt: erst bauen"
done

# a VM left over from an interrupted run
if vm_laeuft; then
  kill "$(cat "$pidfile")" 2>/dev/null || true
  sleep 1
fi
rm -f "$pidfile"

beginn=$(date +%s)
"$hier/vm-bauen.sh" "$vm" || scheitern "der Bau der VM schlug fehl"
rm -rf "$aus"
mkdir -p "$aus/auftraege"
"$bau/src/tools/glimmwarte-szene" "$aus/szene.yuyv" > /dev/null
# bash reads a script as it goes: the guest runs a copy, so editing gast.sh meanwhile is harmless
cp "$hier/gast.sh" "$aus/gast.sh"
echo "${GERAET_ZYKLEN:-20}" > "$aus/zyklen"
quelle="$(cd "$hier/../.." && pwd)"
setsid timeout "${GERAET_ZEIT:-3600}" qemu-system-x86_64 -accel tcg -cpu max -smp 2 -m 2G -nographic \
  -no-reboot -nic none -kernel "$vm/vmlinuz" -initrd "$vm/initrd.cpio" \
  -append "console=ttyS0 quiet panic=-1 glimm_zyklen=$(cat "$aus/zyklen") glimm_aus=$aus glimm_bau=$bau glimm_quelle=$quelle glimm_roh=$aus/szene.yuyv glimm_skript=$aus/gast.sh" \
  -virtfs local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$aus",mount_tag=aus,security_model=none,multidevs=remap \
  < /dev/null > "$konsole" 2>&1 &
echo $! > "$pidfile"

warte_auf_gast "${GERAET_BOOTZEIT:-300}" "beim Start" "die Kamera erschien nicht in ${GERAET_BOOTZEIT:-300} s" \
  grep -aq "GERAET: bereit" "$konsole"
gastzeilen
echo "VM bereit nach $(($(date +%s) - beginn)) s"
