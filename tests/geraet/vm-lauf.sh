#!/usr/bin/env bash
# Boots the rig's VM once and runs gast.sh in it; results land in BAU/geraet/lauf.
# Aufruf: vm-lauf.sh BAUORDNER
set -euo pipefail
hier="$(cd "$(dirname "$0")" && pwd)"
bau="$(cd "${1:?Aufruf: vm-lauf.sh BAUORDNER}" && pwd)"
vm="$bau/geraet"
command -v qemu-system-x86_64 >/dev/null || { echo "GERAET: qemu-system-x86_64 fehlt (scripts/setup)" >&2; exit 1; }
"$hier/vm-bauen.sh" "$vm"
aus="$vm/lauf"
rm -rf "$aus"; mkdir -p "$aus"
c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -o "$aus/glimmwarte-fuetterer" "$hier/Fuetterer.cpp"
"$bau/src/tools/glimmwarte-szene" "$aus/szene.yuyv" >/dev/null
# bash reads a script as it goes: the guest runs a copy, so editing gast.sh meanwhile is harmless
cp "$hier/gast.sh" "$aus/gast.sh"
timeout "${GERAET_ZEIT:-300}" qemu-system-x86_64 -accel tcg -cpu max -smp 2 -m 2G -nographic -no-reboot -nic none \
  -kernel "$vm/vmlinuz" -initrd "$vm/initrd.cpio" \
  -append "console=ttyS0 quiet panic=-1 glimm_zyklen=${GERAET_ZYKLEN:-0} glimm_zugriff=${GERAET_ZUGRIFF:-0} glimm_aus=$aus glimm_bau=$bau glimm_roh=$aus/szene.yuyv glimm_skript=$aus/gast.sh" \
  -virtfs local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$aus",mount_tag=aus,security_model=none,multidevs=remap </dev/null | tee "$aus/konsole.log"
