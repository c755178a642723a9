#!/usr/bin/env bash
# Numbers the frames of a recording by the feeder frame each equals byte for byte (from 1; 0 for
# none), in the observer's log format, so that one check serves recordings and live logs.
# Aufruf: bildnummern.sh AUFNAHME.yuyv QUELLE.yuyv
set -euo pipefail
aufnahme="$1"
quelle="$2"
bild=100352
groesse=$(stat -c %s "$aufnahme")
[ $((groesse % bild)) -eq 0 ] || { echo "Aufnahme: $groesse Bytes sind keine ganzen Bilder" >&2; exit 1; }
t="$(mktemp -d)"
trap 'rm -rf "$t"' EXIT
split -a 4 -b $bild "$quelle" "$t/q"
split -a 4 -b $bild "$aufnahme" "$t/a"
sha256sum "$t"/q* | awk '{print $1}' > "$t/quelle.txt"
[ "$(sort -u "$t/quelle.txt" | wc -l)" -eq "$(wc -l < "$t/quelle.txt")" ] ||
  { echo "Quelle: Bilder nicht verschieden, Reihenfolge nicht prüfbar" >&2; exit 1; }
echo "0 zustand laeuft"
k=0
for a in "$t"/a*; do
  [ -e "$a" ] || break
  k=$((k + 1))
  h=$(sha256sum "$a" | cut -d' ' -f1)
  nr=$(grep -n -x -m1 "$h" "$t/quelle.txt" | cut -d: -f1 || true)
  echo "0 bild $k quelle ${nr:-0}"
done
