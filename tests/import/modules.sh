#!/usr/bin/env bash
# The readers' modules as the loader maps them (LD_DEBUG=libs): a NIfTI import maps none of them
# and none of their libraries; a file of a module's format maps that module alone, found by its
# magic; a program away from the build tree looks beside itself only, and says which module it
# missed and where, or why the one it found cannot serve.
#   modules.sh MRIVIEW-IMPORT MODULE-DIR NIFTI-FILE     (MODULE-DIR: the build tree's modules)
set -u
import=$(realpath "$1")
modules=$(realpath "$2")
fixture=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The files a run mapped, by name, one a line.
mapped() {
  LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" "$@" >/dev/null 2>&1
  cat "$work"/ld.* | sed -n 's/.*calling init: //p' | xargs -r -n1 basename | sort -u
  rm -f "$work"/ld.*
}

cp "$fixture" small.nii
"$import" --quiet small.nii NIFTI || fail "the NIfTI file is not imported"
mapped "$import" --force small.nii NIFTI >nifti.libs
for library in mriview_import_ libtiff libjpeg libteem libminc2 libhdf5 libnetcdf libdcmdata libgdcm libopenjp2; do
  grep -q "^$library" nifti.libs && fail "a NIfTI import maps $library: $(grep "^$library" nifti.libs | tr '\n' ' ')"
done

# Each format by its magic alone, the rest of the file damaged: the module's reader says so.
printf 'II*\0damaged' >damaged.tif
printf '\xff\xd8\xff\xe0damaged' >damaged.jpg
printf 'NRRD0004\ndamaged\n' >damaged.nrrd
printf 'CDF\1damaged' >damaged.mnc
{ head -c 128 /dev/zero; printf 'DICMdamaged'; } >damaged.dcm
while read -r module file message; do
  [ -f "$modules/mriview_import_$module.so" ] || continue
  "$import" "$file" OUT >/dev/null 2>err.txt && fail "$file is imported"
  grep -q "$message" err.txt || fail "$file: $(cat err.txt)"
  [ "$(mapped "$import" "$file" OUT | grep '^mriview_import_')" = "mriview_import_$module.so" ] ||
    fail "$file maps $(mapped "$import" "$file" OUT | grep '^mriview_import_' | tr '\n' ' ')rather than its module alone"
done <<'EOF'
tiff damaged.tif damaged TIFF file
jpeg damaged.jpg damaged JPEG file
nrrd damaged.nrrd NRRD file cannot be read
minc damaged.mnc MINC file cannot be opened
dicom damaged.dcm DICOM file is truncated
EOF
mapped "$import" damaged.jpg OUT | grep -q '^libtiff' && fail "a JPEG import maps libtiff"

# Away from the build tree: the modules' folder beside the program, and nowhere else.
mkdir bin
cp "$import" bin/mriview-import
bin/mriview-import --quiet small.nii AWAY || fail "without its modules the program imports no NIfTI file"
[ -f "$modules/mriview_import_tiff.so" ] || exit 0
bin/mriview-import damaged.tif OUT 2>err.txt && fail "a TIFF file is imported without its module"
place=$(sed -n "s|^mriview-import: damaged.tif: the TIFF reader cannot be loaded: no mriview_import_tiff.so in \($work/.*\)$|\1|p" err.txt)
[ -n "$place" ] || fail "the missing module is not named with where it was looked for: $(cat err.txt)"
mkdir -p "$place"
while read -r source reason; do
  case "$source" in
    empty) : >"$place/mriview_import_tiff.so" ;;
    *) cp "$modules/$source" "$place/mriview_import_tiff.so" ;;
  esac
  bin/mriview-import damaged.tif OUT 2>err.txt && fail "a TIFF file is imported with $source as its module"
  grep -qF "mriview-import: damaged.tif: $reason" err.txt || fail "with $source as the TIFF module: $(cat err.txt)"
done <<EOF
empty the TIFF reader cannot be loaded: $place/mriview_import_tiff.so: file too short
mriview_import_jpeg.so the TIFF reader cannot be loaded: $place/mriview_import_tiff.so has no entry mriviewTiffReader
mriview_import_tiff.so damaged TIFF file
EOF
echo "modules: each format maps its own module alone, a NIfTI import none"
