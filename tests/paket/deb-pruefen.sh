#!/usr/bin/env bash
# The Debian package of this build as a user gets it: scripts/paket on the build folder, lintian
# without errors, and the package unpacked: its tools run, it holds every file the installation
# does (the manual pages compressed, copyright and changelog besides), and no file in it names the
# build or the source folder.
# deb-pruefen.sh QUELLE BAU LINTIAN
set -euo pipefail
quelle=$1 bau=$2 lintian=$3
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler() {
  echo "$*" >&2
  exit 1
}

if ! "$quelle/scripts/paket" --bau "$bau" "$arbeit" >"$arbeit/paket.log" 2>&1; then
  cat "$arbeit/paket.log"
  fehler "scripts/paket failed"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bau/CMakeCache.txt")
deb="$arbeit/glimmwarte_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fehler "no $(basename "$deb") in: $(ls "$arbeit")"

if ! "$lintian" --fail-on error "$deb" >"$arbeit/lintian.log" 2>&1; then
  cat "$arbeit/lintian.log"
  fehler "lintian found errors"
fi

x="$arbeit/x"
dpkg-deb -x "$deb" "$x"
roh="$x/usr/bin/glimmwarte-roh"
[ "$("$roh" --version)" = "glimmwarte-roh $version" ] || fehler "glimmwarte-roh --version: $("$roh" --version)"
"$x/usr/bin/glimmwarte-szene" "$arbeit/demo.yuyv" --bilder 3 >/dev/null
info=$("$roh" info "$arbeit/demo.yuyv")
[ "$info" = '{"bytes":301056,"bilder":3,"rest":0}' ] || fehler "glimmwarte-roh info: $info"

# The maintainer scripts call udev only where it runs, and then only to reload the rules and to
# apply them to the video devices; a stand-in udevadm on the path writes down its calls.
dpkg-deb -e "$deb" "$arbeit/DEBIAN"
mkdir "$arbeit/pfad"
printf '#!/bin/sh\necho "$*" >>"%s/udevadm.txt"\n' "$arbeit" >"$arbeit/pfad/udevadm"
chmod 755 "$arbeit/pfad/udevadm"
aufrufe=$'control --reload-rules\ntrigger --action=change --subsystem-match=video4linux'
udev=""
[ -S /run/udev/control ] && udev=$aufrufe
# The same scripts where udev runs: a copy that asks for a socket of the test's own instead.
sockel="$arbeit/udev-control"
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die "$!\n"' "$sockel"
for skript in postinst postrm; do
  sed "s|/run/udev/control|$sockel|g" "$arbeit/DEBIAN/$skript" >"$arbeit/$skript.mit-udev"
  chmod 755 "$arbeit/$skript.mit-udev"
  cmp -s "$arbeit/DEBIAN/$skript" "$arbeit/$skript.mit-udev" && fehler "$skript does not ask for /run/udev/control"
done
for fall in "postinst configure ja" "postrm remove ja" "postrm purge nein" "postinst abort-upgrade nein"; do
  read -r skript aktion anwenden <<<"$fall"
  for datei in "$arbeit/DEBIAN/$skript" "$arbeit/$skript.mit-udev"; do
    : >"$arbeit/udevadm.txt"
    PATH="$arbeit/pfad:$PATH" "$datei" "$aktion" || fehler "$skript $aktion failed"
    erwartet=""
    if [ "$anwenden" = ja ]; then
      if [ "$datei" = "$arbeit/DEBIAN/$skript" ]; then erwartet=$udev; else erwartet=$aufrufe; fi
    fi
    [ "$(cat "$arbeit/udevadm.txt")" = "$erwartet" ] ||
      fehler "$(basename "$datei") $aktion called udevadm with:"$'\n'"$(cat "$arbeit/udevadm.txt")"
  done
done

# Installed on its own: the manifest of what cmake --install puts there.
DESTDIR="$arbeit/soll" cmake --install "$bau" --prefix /usr >/dev/null
# The manifest ends without a newline.
while IFS= read -r datei || [ -n "$datei" ]; do
  datei=${datei#"$arbeit/soll"}
  case "$datei" in /usr/share/man/*) datei+=.gz ;; esac
  echo "$datei"
done <"$bau/install_manifest.txt" | LC_ALL=C sort >"$arbeit/soll.txt"
(cd "$x" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort) >"$arbeit/ist.txt"
fehlt=$(LC_ALL=C comm -23 "$arbeit/soll.txt" "$arbeit/ist.txt")
[ -z "$fehlt" ] || fehler "missing from the package:"$'\n'"$fehlt"
mehr=$(LC_ALL=C comm -13 "$arbeit/soll.txt" "$arbeit/ist.txt" |
  grep -vx -e /usr/share/doc/glimmwarte/copyright -e /usr/share/doc/glimmwarte/changelog.gz || true)
[ -z "$mehr" ] || fehler "not installed, but in the package:"$'\n'"$mehr"

# The programs find what they need relative to where they are installed. Qt's string literals are
# UTF-16, so the folders are looked for in 16-bit and 32-bit strings as well.
ordner=("$quelle" "$bau" "$(realpath "$quelle")" "$(realpath "$bau")")
muster=()
for o in "${ordner[@]}"; do muster+=(-e "$o"); done
genannt=""
while IFS= read -r -d '' datei; do
  for kodierung in S l L; do
    # Not grep -q: a pipe closed early would fail the pipeline.
    if strings -a -e "$kodierung" "$datei" | grep -F "${muster[@]}" >/dev/null; then
      genannt+=$'\n'"${datei#"$x"}"
      break
    fi
  done
done < <(find "$x" -type f -print0)
[ -z "$genannt" ] || fehler "naming ${ordner[*]}:$genannt"

cat "$arbeit/lintian.log"
