# Sourced by the rig's host scripts: where the VM lives and how to tell it runs. Needs $bau.
vm="$bau/geraet"
aus="$vm/lauf"
konsole="$aus/konsole.log"
pidfile="$vm/qemu.pid"

vm_laeuft() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }
gastzeilen() { grep -a "GERAET:\|BUG\|panic" "$konsole" 2>/dev/null | tr -d '\r' | tail -"${1:-20}"; }
scheitern() {
  echo "FEHLER: $*"
  gastzeilen
  exit 1
}
