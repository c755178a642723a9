#!/usr/bin/env bash
# One case of the device rig: asks the running VM for it, waits, then checks what the guest wrote.
# Exit 0 only if every check held; each failed check says why. Aufruf: fall.sh BAUORDNER FALL
set -uo pipefail
hier="$(cd "$(dirname "$0")" && pwd)"
bau="$(cd "${1:?Aufruf: fall.sh BAUORDNER FALL}" && pwd)"
fall="${2:?Aufruf: fall.sh BAUORDNER FALL}"
. "$hier/vm-gemeinsam.sh"
fehler=0
gut() { echo "OK: $*"; }
schlecht() {
  echo "FEHLER: $*"
  fehler=$((fehler + 1))
}

# The source's log: "ZEIT zustand NAME", "ZEIT bild N quelle I" (I from 1, 0 for a frame of none),
# "ZEIT start fds N", "ZEIT ende fds N abbildungen M", and the guest's own marks.
# The first time a state follows a mark, as the delay after it; "nie" for never.
nach() { # LOG ZUSTAND SEIT
  awk -v z="$2" -v s="$3" '$2 == "zustand" && $3 == z && $1 > s { printf "%.2f", $1 - s; f = 1; exit }
    END { if (!f) printf "nie" }' "$1"
}
# Whether a delay (or "nie") is at most SEKUNDEN.
binnen() { [ "$1" != nie ] && awk -v d="$1" -v g="$2" 'BEGIN { exit !(d <= g) }'; } # DELAY SEKUNDEN
# Descriptors at the end as at the start and no device mapping left: nothing leaked.
pruefe_ende() { # LOG
  if awk '$2 == "start" { a = $4 } $2 == "ende" { e = ($4 == a && $6 == 0); f = 1 } END { exit !(f && e) }' "$1"; then
    gut "am Ende: Deskriptoren wie am Anfang, keine Geräteabbildung"
  else
    schlecht "am Ende: $(grep -a ' start \| ende ' "$1" | tr '\n' ';')"
  fi
}
# Every frame byte-equal to a frame of the feeder, in its order (looping, none twice, at most two
# skipped in a row), from MINDESTENS frames on after each "laeuft"; at most LUECKEN skipped in all.
pruefe_bilder() { # LOG MINDESTENS [LUECKEN]
  local m
  m=$(($(stat -c %s "$aus/szene.yuyv") / 100352))
  local befund
  befund=$(awk -v m="$m" -v mindestens="$2" -v erlaubt="${3:--1}" '
    $2 == "zustand" { if (laeuft && n < mindestens) { print "nur " n " Bilder nach dem " s ". Start"; f++ }
                      laeuft = ($3 == "laeuft"); if (laeuft) { s++; n = 0; vorher = 0 } }
    $2 == "bild" { n++
      if ($5 == 0) { print "Bild " $3 " ist keines der Quelle"; f++ }
      else if (vorher) { schritt = ($5 - vorher + m) % m
        if (schritt < 1 || schritt > 3) { print "Bild " $3 ": Quelle " $5 " nach " vorher; f++ }
        else luecken += schritt - 1 }
      vorher = $5; alle++ }
    END { if (!s) { print "die Quelle lief nie"; f++ }
          if (laeuft && n < mindestens) { print "nur " n " Bilder nach dem letzten Start"; f++ }
          if (erlaubt >= 0 && luecken > erlaubt) { print luecken " Bilder der Quelle übersprungen, erlaubt " erlaubt; f++ }
          if (!f) print alle " Bilder in " s " Läufen, alle aus der Quelle, in Reihenfolge, " luecken " übersprungen"
          exit f > 0 }' "$1")
  if [ $? -eq 0 ]; then gut "$befund"; else schlecht "$(echo "$befund" | head -5 | tr '\n' ';')"; fi
}

pruefe_kameras() {
  local u="$aus/kameras/udev-info.txt" j="$aus/kameras/kameras.json"
  if grep -qx "E: ID_VENDOR_ID=2bdf" "$u" && grep -qx "E: ID_MODEL_ID=0102" "$u" &&
    grep -qx "E: ID_SERIAL_SHORT=GW-0001" "$u" && grep -qx "E: ID_V4L_CAPABILITIES=:capture:" "$u"; then
    gut "udev: Aufnahmeknoten mit 2bdf:0102 und Seriennummer"
  else
    schlecht "udev: Eigenschaften fehlen: $(tr '\n' ';' < "$u")"
  fi
  # exactly one usable node: the capture node of 2bdf:0102 in YUYV, neither the metadata node nor
  # the gadget's own output node
  local nutzbar kamera alle
  alle=$(grep -c '"knoten"' "$j")
  nutzbar=$(grep -c '"aufnahme":true' "$j")
  kamera=$(grep '"usb":"2bdf:0102","seriennummer":"GW-0001"' "$j" | grep '"aufnahme":true' | grep '"zugriff":true' |
    grep -c '"modus":"YUYV"')
  if [ "$alle" -eq 3 ] && [ "$nutzbar" -eq 1 ] && [ "$kamera" -eq 1 ]; then
    gut "kameras --json: $(grep '"aufnahme":true' "$j")"
  else
    schlecht "kameras --json: $alle Knoten, $nutzbar Aufnahmeknoten, davon $kamera nutzbare 2bdf:0102 in YUYV: $(cat "$j" "$aus/kameras/kameras.err")"
  fi
}

pruefe_aufnehmen() {
  local a="$aus/aufnehmen/aufnahme.yuyv" n
  n=$(($(stat -c %s "$a" 2>/dev/null || echo 0) / 100352))
  if [ "$n" -ge 85 ] && [ "$n" -le 110 ]; then
    gut "aufnehmen: $n Bilder in 4 s"
  else
    schlecht "aufnehmen: $n Bilder in 4 s, erwartet 85…110"
  fi
  local nummern="$aus/aufnehmen/bilder.log"
  if "$hier/bildnummern.sh" "$a" "$aus/szene.yuyv" > "$nummern" 2> "$nummern.fehler"; then
    pruefe_bilder "$nummern" 85 2
  else
    schlecht "aufnehmen: $(cat "$nummern.fehler")"
  fi
}

pruefe_umstecken() {
  local p="$aus/umstecken/protokoll.log" zyklen
  zyklen=$(awk '$2 == "ein"' "$p" | wc -l)
  local soll
  soll=$(cat "$aus/zyklen")
  [ "$zyklen" -eq "$soll" ] || schlecht "umstecken: $zyklen Zyklen, erwartet $soll"
  local i weg da langsam=0
  for i in $(seq "$zyklen"); do
    weg=$(nach "$p" keineKamera "$(awk -v i="$i" '$2 == "aus" && $3 == i { print $1 }' "$p")")
    da=$(nach "$p" laeuft "$(awk -v i="$i" '$2 == "ein" && $3 == i { print $1 }' "$p")")
    echo "  Zyklus $i: keineKamera nach $weg s, laeuft nach $da s"
    if ! binnen "$weg" 1; then
      schlecht "Zyklus $i: keineKamera nach $weg s, mehr als 1 s nach dem Ausstecken"
      langsam=1
    fi
    if ! binnen "$da" 3; then
      schlecht "Zyklus $i: laeuft nach $da s, mehr als 3 s nach dem Einstecken"
      langsam=1
    fi
  done
  [ "$langsam" -eq 0 ] && gut "$zyklen Zyklen: keineKamera binnen 1 s, laeuft binnen 3 s"
  pruefe_bilder "$p" 10
  # while streaming, cycle after cycle: the same descriptors and mappings, no growing memory
  local proben
  proben=$(awk '$2 == "probe" { print $5, $7, $9 }' "$p")
  if [ "$(echo "$proben" | cut -d' ' -f1-2 | sort -u | wc -l)" -eq 1 ] && [ "$(echo "$proben" | wc -l)" -eq "$zyklen" ]; then
    gut "bei jedem Zyklus $(echo "$proben" | head -1 | awk '{ print $1 " Deskriptoren, " $2 " Geräteabbildungen" }')"
  else
    schlecht "Deskriptoren und Abbildungen wechseln: $(echo "$proben" | cut -d' ' -f1-2 | tr '\n' ';')"
  fi
  local wachstum
  wachstum=$(echo "$proben" | awk 'NR == 1 { a = $3 } { r = $3 } END { print r - a }')
  [ "${wachstum:-0}" -lt 1024 ] && gut "Speicher nach $zyklen Zyklen +$wachstum kB" || schlecht "Speicher wächst um $wachstum kB"
  pruefe_ende "$p"
}

pruefe_zugriff() {
  local p="$aus/zugriff/protokoll.log" regel
  regel=$(awk '$2 == "regel" { print $1 }' "$p")
  local vor nach_regel
  vor=$(awk -v r="$regel" '$2 == "zustand" && $1 < r { z = $3 } END { print z }' "$p")
  nach_regel=$(nach "$p" laeuft "$regel")
  if [ "$vor" = keineFreigabe ] && ! awk -v r="$regel" '$3 == "laeuft" && $1 < r { f = 1 } END { exit !f }' "$p"; then
    gut "ohne Regel: keineFreigabe, Knoten $(cat "$aus/zugriff/vorher.txt")"
  else
    schlecht "ohne Regel: Zustand ${vor:-keiner}: $(tr '\n' ';' < "$p" | cut -c1-400)"
  fi
  # the change event, not a later retry, must bring it: within 3 s of the rule
  if [ -n "$regel" ] && binnen "$nach_regel" 3 &&
    grep -qx "0:4711 660" "$aus/zugriff/nachher.txt"; then
    gut "Gruppenregel und change-Ereignis: laeuft nach $nach_regel s, ohne Umstecken"
  else
    schlecht "Gruppenregel: laeuft nach ${nach_regel:-nie} s, Knoten $(cat "$aus/zugriff/nachher.txt")"
  fi
  pruefe_bilder "$p" 5
  pruefe_ende "$p"
  if grep -Eq '^E: (CURRENT_)?TAGS=.*:uaccess:' "$aus/zugriff/uaccess.txt"; then
    gut "mitgelieferte Regel: uaccess am Knoten"
  else
    schlecht "mitgelieferte Regel: kein uaccess: $(grep TAGS "$aus/zugriff/uaccess.txt" | tr '\n' ';')"
  fi
}

pruefe_belegt() {
  local p="$aus/belegt/protokoll.log" frei
  frei=$(awk '$2 == "frei" { print $1 }' "$p")
  local da
  da=$(nach "$p" laeuft "${frei:-0}")
  if [ -n "$frei" ] && awk -v f="$frei" '$2 == "zustand" && $3 == "keineKamera" && $1 < f { k = 1 }
      $2 == "zustand" && $3 == "laeuft" && $1 < f { l = 1 } END { exit !(k && !l) }' "$p"; then
    gut "während die andere Aufnahme streamt: keineKamera"
  else
    schlecht "während die andere Aufnahme streamt: $(tr '\n' ';' < "$p" | cut -c1-400)"
  fi
  if binnen "$da" 7; then
    gut "laeuft $da s nach dem Ende der anderen Aufnahme"
  else
    schlecht "laeuft nach $da s, nicht binnen 7 s nach dem Ende der anderen Aufnahme"
  fi
  pruefe_bilder "$p" 5
  pruefe_ende "$p"
}

declare -F "pruefe_$fall" > /dev/null || {
  echo "FEHLER: unbekannter Fall $fall"
  exit 2
}
vm_laeuft || scheitern "die VM läuft nicht (geraet_start?)"
rm -rf "${aus:?}/$fall"
beginn=$(date +%s)
: > "$aus/auftraege/$fall"
warte_auf_gast "${GERAET_FALLZEIT:-500}" "während $fall" "$fall nicht fertig nach ${GERAET_FALLZEIT:-500} s" \
  test -f "$aus/$fall/rc"
rc=$(cat "$aus/$fall/rc")
echo "$fall im Gast: $(($(date +%s) - beginn)) s"
if [ -s "$aus/$fall/gast.log" ]; then sed 's/^/  Gast: /' "$aus/$fall/gast.log" | tail -20; fi
[ "$rc" = 0 ] || schlecht "der letzte Schritt im Gast endete mit $rc"
"pruefe_$fall"
if [ "$fehler" -gt 0 ]; then
  echo "$fehler Prüfungen fehlgeschlagen"
  exit 1
fi
echo "alle Prüfungen bestanden"
