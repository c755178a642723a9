#!/usr/bin/env bash
# Checks a recording against the feeder's frames: every frame byte-equal to one of them, in
# the feeder's order (looping, no frame twice), at least MINDESTENS frames, at most LUECKEN
# frames skipped in all.
# Aufruf: pruefe-aufnahme.sh AUFNAHME.yuyv QUELLE.yuyv MINDESTENS [HOECHSTENS [LUECKEN]]
set -euo pipefail
aufnahme="$1"; quelle="$2"; mindestens="$3"; hoechstens="${4:-1000000}"; erlaubt="${5:-0}"
bild=100352
groesse=$(stat -c %s "$aufnahme")
[ $((groesse % bild)) -eq 0 ] || { echo "Aufnahme: $groesse Bytes sind keine ganzen Bilder" >&2; exit 1; }
n=$((groesse / bild))
[ "$n" -ge "$mindestens" ] && [ "$n" -le "$hoechstens" ] || { echo "Aufnahme: $n Bilder, erwartet $mindestens…$hoechstens" >&2; exit 1; }
t="$(mktemp -d)"; trap 'rm -rf "$t"' EXIT
split -a 4 -b $bild "$quelle" "$t/q"
split -a 4 -b $bild "$aufnahme" "$t/a"
sha256sum "$t"/q* | awk '{print $1}' > "$t/quelle.txt"
m=$(wc -l < "$t/quelle.txt")
[ "$(sort -u "$t/quelle.txt" | wc -l)" -eq "$m" ] || { echo "Quelle: Bilder nicht verschieden, Reihenfolge nicht prüfbar" >&2; exit 1; }
vorher=""
luecken=0
for a in "$t"/a*; do
  h=$(sha256sum "$a" | cut -d' ' -f1)
  nr=$(grep -n -x -m1 "$h" "$t/quelle.txt" | cut -d: -f1 || true)
  [ -n "$nr" ] || { echo "Bild $(basename "$a"): keines der Quelle" >&2; exit 1; }
  if [ -n "$vorher" ]; then
    schritt=$(( (nr - vorher + m) % m ))
    [ "$schritt" -ge 1 ] || { echo "Bild $(basename "$a"): Quelle $nr nach $vorher" >&2; exit 1; }
    luecken=$((luecken + schritt - 1))
  fi
  vorher=$nr
done
[ "$luecken" -le "$erlaubt" ] || { echo "Aufnahme: $luecken Bilder der Quelle übersprungen, erlaubt $erlaubt" >&2; exit 1; }
echo "Aufnahme: $n Bilder, alle aus der Quelle, in Reihenfolge, $luecken übersprungen"
