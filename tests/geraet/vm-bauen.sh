#!/usr/bin/env bash
# Builds kernel, patched dummy_hcd and initramfs for the device rig into ZIEL (cached).
# Image, headers and source must be the same Debian kernel version; it is resolved here.
set -euo pipefail
hier="$(cd "$(dirname "$0")" && pwd)"
ziel="${1:?Aufruf: vm-bauen.sh ZIELORDNER}"
mkdir -p "$ziel"
ziel="$(cd "$ziel" && pwd)"

abi="$(apt-cache depends linux-image-amd64 | awk '/Depends: linux-image-/{sub("linux-image-","",$2); print $2; exit}')"
[ -n "$abi" ] || { echo "Kernel-ABI nicht ermittelbar (apt-get update?)" >&2; exit 1; }
kopf="/usr/src/linux-headers-$abi"
quelle_tar=/usr/src/linux-source-6.1.tar.xz
[ -d "$kopf" ] || { echo "fehlt: linux-headers-$abi" >&2; exit 1; }
[ -f "$quelle_tar" ] || { echo "fehlt: linux-source-6.1" >&2; exit 1; }
v_kopf="$(dpkg-query -W -f='${Version}' "linux-headers-$abi")"
v_quelle="$(dpkg-query -W -f='${Version}' linux-source-6.1)"
[ "$v_kopf" = "$v_quelle" ] || { echo "Versionen verschieden: headers $v_kopf, source $v_quelle" >&2; exit 1; }

stempel="$abi $v_kopf $(sha256sum "$hier/dummy_hcd.patch" "$hier/dummy_giveback.c" "$hier/init" "$0" | sha256sum | cut -c1-16)"
if [ -f "$ziel/stempel" ] && [ "$(cat "$ziel/stempel")" = "$stempel" ] && [ -f "$ziel/initrd.cpio" ]; then
  exit 0
fi
rm -rf "$ziel/kern" "$ziel/hcd" "$ziel/initrd" "$ziel/stempel"

# Kernel image, unpacked only
mkdir -p "$ziel/deb"
deb="$(ls "$ziel"/deb/linux-image-"$abi"_"$v_kopf"_amd64.deb 2>/dev/null || true)"
if [ -z "$deb" ]; then
  (cd "$ziel/deb" && apt-get download -q "linux-image-$abi=$v_kopf") || { echo "Kernel nicht ladbar: linux-image-$abi=$v_kopf" >&2; exit 1; }
  deb="$(ls "$ziel"/deb/linux-image-"$abi"_*_amd64.deb)"
fi
dpkg-deb -x "$deb" "$ziel/kern"
cp "$ziel/kern/boot/vmlinuz-$abi" "$ziel/vmlinuz"

# dummy_hcd with isochronous endpoints
passt_nicht() {
  cat "$ziel/hcd/bau.log" >&2
  echo "dummy_hcd.patch passt nicht zu linux-source-6.1 $v_quelle: der Prüfstand braucht einen 6.1-Kernel von Debian 12 (erprobt mit 6.1.170, 6.1.176 und 6.1.195 bis 6.1.197)." >&2
  exit 1
}
mkdir -p "$ziel/hcd"
tar -xJf "$quelle_tar" -O linux-source-6.1/drivers/usb/gadget/udc/dummy_hcd.c > "$ziel/hcd/dummy_hcd.c"
(cd "$ziel/hcd" && patch --no-backup-if-mismatch dummy_hcd.c < "$hier/dummy_hcd.patch") >"$ziel/hcd/bau.log" 2>&1 || passt_nicht
# Kernels before 6.1.195 give requests back inline, without the helper the patch calls: it comes
# from dummy_giveback.c then, placed before the patch's first use.
if ! grep -q '^static void dummy_giveback(' "$ziel/hcd/dummy_hcd.c"; then
  awk -v ersatz="$hier/dummy_giveback.c" '/^\/\* one gadget request per packet/ {
    while ((getline z < ersatz) > 0) print z
  } { print }' "$ziel/hcd/dummy_hcd.c" > "$ziel/hcd/dummy_hcd.neu"
  mv "$ziel/hcd/dummy_hcd.neu" "$ziel/hcd/dummy_hcd.c"
fi
echo 'obj-m := dummy_hcd.o' > "$ziel/hcd/Kbuild"
make -s -C "$kopf" M="$ziel/hcd" modules >"$ziel/hcd/bau.log" 2>&1 || passt_nicht
install -m644 "$ziel/hcd/dummy_hcd.ko" "$ziel/kern/lib/modules/$abi/kernel/drivers/usb/gadget/udc/dummy_hcd.ko"
depmod -b "$ziel/kern" "$abi"

# initramfs: busybox, the modules in load order, init
i="$ziel/initrd"
mkdir -p "$i/bin" "$i/module" "$i/proc" "$i/sys" "$i/dev" "$i/wurzel"
cp /bin/busybox "$i/bin/busybox"
! readelf -l "$i/bin/busybox" | grep -q INTERP || { echo "busybox ist nicht statisch (busybox-static?)" >&2; exit 1; }
: > "$i/module.liste"
for m in virtio_pci 9pnet_virtio 9p uvcvideo usb_f_uvc dummy_hcd; do
  modprobe -d "$ziel/kern" -S "$abi" --show-depends "$m" | awk '$1=="insmod"{print $2}'
done | awk '!gesehen[$0]++' | while read -r pfad; do
  cp "$pfad" "$i/module/"
  basename "$pfad" >> "$i/module.liste"
done
install -m755 "$hier/init" "$i/init"
(cd "$i" && find . | cpio -o -H newc -R 0:0 --quiet) > "$ziel/initrd.cpio"
echo "$stempel" > "$ziel/stempel"
