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
# Until BEFEHL holds, while the VM runs; otherwise fails, saying when the VM ended (WANN) or what
# did not happen within SEKUNDEN (WAS).
warte_auf_gast() { # SEKUNDEN WANN WAS BEFEHL…
  local bis=$(($(date +%s) + $1)) wann="$2" was="$3"
  shift 3
  until "$@"; do
    vm_laeuft || scheitern "die VM endete $wann"
    [ "$(date +%s)" -lt "$bis" ] || scheitern "$was"
    sleep 0.2
  done
}
