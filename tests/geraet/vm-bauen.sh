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

stempel="$abi $v_kopf $(sha256sum "$hier/dummy_hcd.patch" "$hier/init" "$0" | sha256sum | cut -c1-16)"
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
mkdir -p "$ziel/hcd"
tar -xJf "$quelle_tar" -O linux-source-6.1/drivers/usb/gadget/udc/dummy_hcd.c > "$ziel/hcd/dummy_hcd.c"
(cd "$ziel/hcd" && patch -s --no-backup-if-mismatch dummy_hcd.c < "$hier/dummy_hcd.patch")
echo 'obj-m := dummy_hcd.o' > "$ziel/hcd/Kbuild"
make -s -C "$kopf" M="$ziel/hcd" modules >"$ziel/hcd/bau.log" 2>&1 || { cat "$ziel/hcd/bau.log" >&2; exit 1; }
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
