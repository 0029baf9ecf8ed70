#!/usr/bin/env bash
# The Debian package as a person gets it: cpack makes it; it holds every program with its manual
# page and completion, the samples, the desktop entry and its icon; its Depends resolve here
# (apt-get -s) and lintian finds no error. Unpacked into a scratch root, the installed viewer,
# started in a folder without MRIDATA/, opens on the installed samples and shows the same screen
# as the built viewer on the repository's samples.
# Usage: package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
repo=$(cd "$2" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/deps.sh test installs it)"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -20 "$work/cpack.log")"
debs=("$work"/package/mriview_*.deb)
[ -f "${debs[0]}" ] || fail "cpack wrote no mriview_*.deb: $(cat "$work/cpack.log")"
deb=${debs[0]}

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack $deb"
for file in usr/bin/mriview usr/bin/mriview-import usr/share/mriview/MRIDATA/PHANTOM.IM2 \
  usr/share/mriview/MRIDATA/PHANTOM.IM3 usr/share/applications/mriview.desktop \
  usr/share/icons/hicolor/scalable/apps/mriview.svg usr/share/doc/mriview/copyright \
  usr/share/doc/mriview/HOST.md usr/share/doc/mriview/README.MRIDATA usr/share/mriview/demo.script; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  [ -f "$root/usr/share/man/man1/$name.1.gz" ] || fail "the package has no manual page for $name"
  [ -f "$root/usr/share/bash-completion/completions/$name" ] || fail "the package has no completion for $name"
  "$program" --help >/dev/null || fail "the installed $name does not run"
done
# The importer's modules, every one the build made, found by the installed importer beside itself:
# a damaged file of each module's format reaches its reader, which says what is wrong with it.
for module in "$build"/src/import/mriview_import_*.so; do
  name=$(basename "$module")
  [ -n "$(find "$root/usr/lib" -path "*/mriview/$name")" ] || fail "the package has no $name"
done
printf 'II*\0damaged' >"$work/damaged.tif"
printf '\xff\xd8\xff\xe0damaged' >"$work/damaged.jpg"
printf 'NRRD0004\ndamaged\n' >"$work/damaged.nrrd"
printf 'CDF\1damaged' >"$work/damaged.mnc"
{ head -c 128 /dev/zero; printf 'DICMdamaged'; } >"$work/damaged.dcm"
for file in "$work"/damaged.*; do
  "$root/usr/bin/mriview-import" "$file" "$work/OUT" 2>"$work/import.err" && fail "the installed importer imports $file"
  grep -q "cannot be loaded" "$work/import.err" && fail "the installed importer: $(cat "$work/import.err")"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/mriview.desktop" || fail "the desktop entry is not valid"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2 libpng16; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done
# Without package lists (apt-get update never ran) apt cannot resolve anything.
if apt-cache show libc6 >/dev/null 2>&1; then
  apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install -s: $(cat "$work/apt.log")"
  grep -q "^Inst mriview " "$work/apt.log" || fail "apt-get would not install the package: $(cat "$work/apt.log")"
else
  echo "note: apt has no package lists; the Depends were not resolved"
fi
if command -v lintian >/dev/null; then
  # --display-info: the hardening tags are only informational.
  lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
  grep -v "running with root privileges\|^I: " "$work/lintian.log"
  # Built with Debian's hardening flags: fortified functions, read-only relocations bound now.
  grep -q "hardening-" "$work/lintian.log" && fail "lintian: $(grep "hardening-" "$work/lintian.log")"
  grep -q "documentation-outside-usr-share-doc" "$work/lintian.log" && fail "lintian: documentation outside the doc folder"
fi
[ -e "$root/usr/share/mriview/MRIDATA/README" ] && fail "the samples' README is outside the doc folder"

# The first sample chosen in the file list, and the main menu back.
printf 'RET\nDOWN\nRET\nshot %s\n' "$work/installed.png" >"$work/installed.script"
printf 'RET\nDOWN\nRET\nshot %s\n' "$work/built.png" >"$work/built.script"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$root/usr/bin/mriview" --headless --script "$work/installed.script") \
  >"$work/installed.out" 2>&1
status=$?
[ "$status" = 3 ] || fail "the installed viewer: status $status: $(cat "$work/installed.out")"
grep -qF "opening the installed samples instead (--drive A=$root/usr/share/mriview)" "$work/installed.out" ||
  fail "the installed viewer did not say it opened the samples: $(cat "$work/installed.out")"
(cd "$work/elsewhere" && "$build/src/frontend/mriview" --headless --drive "A=$repo" \
  --script "$work/built.script") >"$work/built.out" 2>&1
status=$?
[ "$status" = 3 ] || fail "the built viewer: status $status: $(cat "$work/built.out")"
cmp -s "$work/installed.png" "$work/built.png" ||
  fail "the installed viewer on its samples shows another screen than the built one on MRIDATA/"

# A drive A: named without MRIDATA/: where the viewer looked, and the samples offered.
(cd "$work/elsewhere" && "$root/usr/bin/mriview" --headless --drive "A=$work" --script /dev/null) \
  >"$work/named.out" 2>&1
grep -qF "looked for A:\\MRIDATA\\ in $work (drive A:)" "$work/named.out" &&
  grep -qF "the installed samples: --drive A=$root/usr/share/mriview" "$work/named.out" ||
  fail "with A: named: $(cat "$work/named.out")"
# The installed demo plays on the installed samples to its end, with its screenshots.
mkdir "$work/demo"
(cd "$work/demo" && "$root/usr/bin/mriview" --headless --script "$root/usr/share/mriview/demo.script" \
  --print-dir "$work/demo/pages") >"$work/demo.out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the installed demo: status $status: $(cat "$work/demo.out")"
[ -f "$work/demo/demo-11-end.png" ] && [ -f "$work/demo/pages/page-0001.png" ] ||
  fail "the installed demo left no screenshots or page: $(ls "$work/demo")"
echo "Debian package: ok ($(basename "$deb"), $(du -k "$deb" | cut -f1) KiB)"
