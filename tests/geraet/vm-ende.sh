#!/usr/bin/env bash
# Ends the rig's VM: the guest unplugs the camera and writes the kernel's log, which must show no
# fault of the kernel. Aufruf: vm-ende.sh BAUORDNER
set -uo pipefail
hier="$(cd "$(dirname "$0")" && pwd)"
bau="$(cd "${1:?Aufruf: vm-ende.sh BAUORDNER}" && pwd)"
. "$hier/vm-gemeinsam.sh"

vm_laeuft || scheitern "die VM lief schon nicht mehr"
: > "$aus/auftraege/ende"
bis=$(($(date +%s) + 60))
while vm_laeuft && [ "$(date +%s)" -lt "$bis" ]; do sleep 0.2; done
if vm_laeuft; then
  kill "$(cat "$pidfile")"
  scheitern "die VM endete nicht binnen 60 s"
fi
rm -f "$pidfile"
gastzeilen 8
grep -aq "GERAET: skript rc=0" "$konsole" || scheitern "das Gastskript endete nicht sauber"
# A warning whose trace lies in uvcvideo alone is the stock driver's own race between its frame
# copy and a surprise removal mid-frame (about one unplug in twenty here); it is reported, not
# failed. So is the stock uvc gadget's own at its STREAMOFF after the host went away, which finds
# a buffer it still counts as queued (seen once in several hundred unplugs, on 2 processors), as
# long as dummy_hcd is not in its trace. Anything else on the rig's gadget side or in dummy_hcd,
# any BUG or Oops, fails.
befund=$(awk '
  /cut here/ { im = 1; kopf = ""; uvc = 0; rig = 0; hcd = 0; abbruch = 0; next }
  im && !kopf && /WARNING:|kernel BUG/ { kopf = $0 }
  im && / \[uvcvideo\]/ { uvc = 1 }
  im && / \[(dummy_hcd|usb_f_uvc|libcomposite|udc_core)\]/ { rig = 1 }
  im && / \[dummy_hcd\]/ { hcd = 1 }
  im && /uvcg_video_enable/ { abbruch = 1 }
  im && /end trace/ {
    im = 0
    if (kopf ~ /BUG/) print "FEHLER: " kopf
    else if (uvc && !rig) print "uvcvideo: " kopf
    else if (abbruch && !hcd && kopf ~ /__vb2_queue_cancel/) print "usb_f_uvc: " kopf
    else print "FEHLER: " kopf
  }
  /BUG:|kernel BUG at|Oops|list_(add|del) corruption/ { print "FEHLER: " $0 }' "$aus/dmesg.txt")
[ -z "$befund" ] || echo "$befund"
if echo "$befund" | grep -q "^FEHLER"; then
  echo "FEHLER: der Kernel meldet Fehler"
  exit 1
fi
echo "OK: Kamera ausgesteckt, kein Fehler des Prüfstands im Kernel"
