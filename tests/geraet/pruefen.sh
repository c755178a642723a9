#!/usr/bin/env bash
# One VM boot, then checks of what the guest recorded. Exit 0 only if every check held;
# each failed check says why. Aufruf: pruefen.sh BAUORDNER [ZYKLEN]
set -uo pipefail
hier="$(cd "$(dirname "$0")" && pwd)"
bau="$(cd "${1:?Aufruf: pruefen.sh BAUORDNER [ZYKLEN]}" && pwd)"
zyklen="${2:-3}"
aus="$bau/geraet/lauf"
fehler=0
gut() { echo "OK: $*"; }
schlecht() { echo "FEHLER: $*"; fehler=$((fehler + 1)); }

"$hier/einrichten" || { echo "FEHLER: einrichten schlug fehl"; exit 1; }
mkdir -p "$bau/geraet"
beginn=$(date +%s)
GERAET_ZUGRIFF=1 GERAET_ZYKLEN="$zyklen" "$hier/vm-lauf.sh" "$bau" > "$bau/geraet/vm.log" 2>&1 || schlecht "VM-Lauf: rc=$? (siehe $bau/geraet/vm.log)"
echo "VM-Lauf: $(( $(date +%s) - beginn )) s"
grep -a "GERAET: skript rc=0" "$aus/konsole.log" >/dev/null 2>&1 || schlecht "Gastskript nicht fertig: $(grep -a 'GERAET:\|BUG\|panic' "$aus/konsole.log" 2>/dev/null | tail -3)"

# udev named it
if grep -qx "E: ID_VENDOR_ID=2bdf" "$aus/udev-info.txt" 2>/dev/null && grep -qx "E: ID_MODEL_ID=0102" "$aus/udev-info.txt" &&
   grep -qx "E: ID_V4L_CAPABILITIES=:capture:" "$aus/udev-info.txt"; then
  gut "udev: Aufnahmeknoten mit 2bdf:0102"
else
  schlecht "udev: Eigenschaften fehlen"
fi

# kameras --json: exactly one usable capture node of 2bdf:0102, in YUYV
j="$aus/kameras.json"
n_nutzbar=$(grep -c '"aufnahme":true' "$j" 2>/dev/null); n_nutzbar=${n_nutzbar:-0}
n_kamera=$(grep '"usb":"2bdf:0102"' "$j" 2>/dev/null | grep '"aufnahme":true' | grep '"zugriff":true' | grep -c '"modus":"YUYV"')
if [ "$n_nutzbar" -eq 1 ] && [ "$n_kamera" -eq 1 ]; then
  gut "kameras --json: $(grep '"aufnahme":true' "$j")"
else
  schlecht "kameras --json: $n_nutzbar Aufnahmeknoten, davon $n_kamera nutzbare 2bdf:0102 in YUYV"
fi

# aufnehmen --sekunden 4 at 25 a second
if [ -f "$aus/aufnahme.yuyv" ] && "$hier/pruefe-aufnahme.sh" "$aus/aufnahme.yuyv" "$aus/szene.yuyv" 85 110 2; then
  gut "aufnehmen"
else
  schlecht "aufnehmen: Aufnahme fehlt oder weicht ab"
fi

# access through a group rule and a change event, for a user with only that group
kamerazeile() { grep '"usb":"2bdf:0102"' "$1" 2>/dev/null | grep '"aufnahme":true'; }
if kamerazeile "$aus/zugriff-vorher.json" | grep -q '"zugriff":false' &&
   kamerazeile "$aus/zugriff-nachher.json" | grep '"zugriff":true' | grep -q '"modus":"YUYV"'; then
  gut "Zugriff: erst verwehrt, nach Gruppenregel und change-Ereignis nutzbar"
else
  schlecht "Zugriff: vorher $(kamerazeile "$aus/zugriff-vorher.json"), nachher $(kamerazeile "$aus/zugriff-nachher.json")"
fi

# busy: keineKamera while another program streams, laeuft within 7 s of its end, nothing left open
frei=$(cat "$aus/belegt-frei.txt" 2>/dev/null)
if [ -n "$frei" ] && awk -v f="$frei" '
    $2 == "zustand" && $3 == "keineKamera" && $1 < f { k = 1 }
    $2 == "zustand" && $3 == "laeuft" && $1 >= f && !l { l = $1 }
    $2 == "ende" { ende = ($4 == anfang && $6 == 0) }
    $2 == "start" { anfang = $4 }
    END { exit !(k && l && l - f <= 7 && ende) }' "$aus/belegt.log"; then
  gut "belegt: keineKamera, dann laeuft $(awk -v f="$frei" '$3 == "laeuft" && $1 >= f { printf "%.2f", $1 - f; exit }' "$aus/belegt.log") s nach dem Ende der anderen Aufnahme"
else
  schlecht "belegt: $(tr '\n' ';' < "$aus/belegt.log" 2>/dev/null | cut -c1-300) frei=$frei"
fi

# unplug/replug while recording
if [ "$zyklen" -gt 0 ]; then
  zeilen=$(grep -a "GERAET: umstecken [0-9]" "$aus/konsole.log" | tr -d '\r')
  [ "$(echo "$zeilen" | grep -c .)" -eq "$zyklen" ] || schlecht "umstecken: nur $(echo "$zeilen" | grep -c .) von $zyklen Zyklen"
  echo "$zeilen" | sed 's/^GERAET: /  /'
  echo "$zeilen" | awk -v grenzeWeg="${GERAET_WEG_GRENZE:-1}" -v grenzeDa="${GERAET_DA_GRENZE:-3}" '
    { weg=$6; knoten=$10; da=$14
      if (weg == "nie" || weg + 0 > grenzeWeg) { print "FEHLER: Zyklus " $3 " keineKamera nach " weg " s > " grenzeWeg " s"; f++ }
      if (da == "nie" || da + 0 > grenzeDa) { print "FEHLER: Zyklus " $3 " laeuft nach " da " s > " grenzeDa " s (Knoten erst nach " knoten " s)"; f++ } }
    END { exit f > 0 }' || fehler=$((fehler + 1))
  # the recorder's memory after the last cycle against after the first: no growth per cycle
  wachstum=$(echo "$zeilen" | awk 'NF > 3 { r = $(NF-1); if (NR == 1) a = r } END { print r - a }')
  [ "${wachstum:-0}" -lt 1024 ] && gut "umstecken: Speicher +${wachstum} kB" || schlecht "umstecken: Speicher wächst um ${wachstum} kB"
  fds=$(echo "$zeilen" | awk 'NF > 3 {print $(NF-3)}' | sort -u | wc -l)
  [ "$fds" -eq 1 ] && gut "umstecken: Deskriptoren gleich" || schlecht "umstecken: Deskriptoren wechseln: $(echo "$zeilen" | awk '{printf "%s ", $(NF-3)}')"
fi

if [ "$fehler" -gt 0 ]; then echo "$fehler Prüfungen fehlgeschlagen"; exit 1; fi
echo "alle Prüfungen bestanden"
