#!/usr/bin/env bash
# The exporter's files as today's tools read them: nibabel and nifti_tool for NIfTI, pydicom and
# DCMTK and dciodvfy (dicom3tools) for DICOM, ImageMagick for PNG; every sample must be the pair's own.
#   libraries.sh MRIVIEW-EXPORT
set -euo pipefail
export_tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

/usr/bin/python3 - "$export_tool" <<'PY'
import subprocess, sys
import numpy as np, nibabel as nib, pydicom

tool = sys.argv[1]
rows, cols = np.mgrid[0:251, 0:256]

def pair(name, picture):
    # As the importer lays a picture out: rows 0-127 in the first file, 127-254 in the second.
    full = np.zeros((255, 256), '<i2')
    full[:251] = picture
    full[:128].tofile(name + '.IM2')
    full[127:].tofile(name + '.IM3')

def export(*args):
    subprocess.run([tool, '--quiet', *args], check=True)

def same(what, got, want):
    if got.shape != want.shape or not np.array_equal(got, want):
        sys.exit(f'{what}: samples differ')

signed = ((rows * 131 + cols * 7) % 32768 - 8192).astype('<i2')
plain = ((rows * 13 + cols) % 4096).astype('<i2')
pair('SIGNED', signed)
pair('PLAIN', plain)

for name in ('one.nii', 'one.nii.gz'):
    export('--pixel', '0.9', 'SIGNED.IM2', name)
    image = nib.load(name)
    assert image.get_data_dtype() == np.int16, name
    assert nib.aff2axcodes(image.affine) == ('L', 'P', 'S'), nib.aff2axcodes(image.affine)
    assert np.allclose(image.header.get_zooms(), (0.9, 0.9, 0.9)), image.header.get_zooms()
    same(name, np.asarray(image.dataobj)[:, :, 0].T, signed)

subprocess.run(['mkdir', 'pairs'], check=True)
for k, picture in enumerate((plain, signed, plain[::-1])):
    pair(f'pairs/S{k}', picture)
export('--stack', '--spacing', '2.5', 'pairs', 'stack.nii.gz')
stack = nib.load('stack.nii.gz')
assert np.allclose(stack.header.get_zooms(), (1, 1, 2.5)), stack.header.get_zooms()
for k, picture in enumerate((plain, signed, plain[::-1])):
    same(f'stack slice {k}', np.asarray(stack.dataobj)[:, :, k].T, picture)

export('SIGNED.IM2', 'one.dcm')
dicom = pydicom.dcmread('one.dcm')
assert dicom.SOPClassUID == '1.2.840.10008.5.1.4.1.1.7', dicom.SOPClassUID
assert dicom.PixelRepresentation == 1 and dicom.BitsStored == 16
same('one.dcm', dicom.pixel_array, signed)

# A folder to DICOM is one study and one series, numbered in name order; with --spacing each
# file lies where its slice does in the NIfTI stack.
for folder, options in (('plain', []), ('volume', ['--spacing', '2.5']), ('stacked', ['--stack', '--pixel', '2.5'])):
    spacing = options[-1] if options else None
    subprocess.run(['mkdir', folder], check=True)
    export('--format', 'dcm', *options, 'pairs', folder)
    files = [pydicom.dcmread(f'{folder}/S{k}.dcm') for k in range(3)]
    assert len({f.StudyInstanceUID for f in files}) == 1 and len({f.SeriesInstanceUID for f in files}) == 1
    assert [f.InstanceNumber for f in files] == [1, 2, 3], [f.InstanceNumber for f in files]
    for k, f in enumerate(files):
        same(f'{folder}/S{k}.dcm', f.pixel_array, (plain, signed, plain[::-1])[k])
        if spacing:
            pixel = 2.5 if '--pixel' in options else 1
            assert [float(v) for v in f.ImagePositionPatient] == [-127.5 * pixel, -125 * pixel, 2.5 * k], \
                f.ImagePositionPatient
            assert [float(v) for v in f.ImageOrientationPatient] == [1, 0, 0, 0, 1, 0]
        else:
            assert 'ImagePositionPatient' not in f

export('PLAIN.IM2', 'one.png')
raw = subprocess.run(['/usr/bin/convert', 'one.png', '-depth', '16', '-endian', 'LSB', 'gray:-'], check=True,
                     capture_output=True).stdout
same('one.png', np.frombuffer(raw, '<u2').reshape(251, 256).astype('<i2'), plain)
PY

for f in one.nii one.nii.gz stack.nii.gz; do
  nifti_tool -check_hdr -check_nim -infiles "$f" | grep -q "nifti_image IS GOOD" || {
    echo "nifti_tool finds fault with $f" >&2
    exit 1
  }
done
dcmftest one.dcm | grep -q '^yes:' || { echo "one.dcm is not a DICOM file to DCMTK" >&2; exit 1; }
for f in one.dcm plain/*.dcm volume/*.dcm stacked/*.dcm; do
  if dciodvfy "$f" 2>&1 | grep '^Error'; then
    echo "dciodvfy finds errors in $f" >&2
    exit 1
  fi
done
[ "$(/usr/bin/identify -format '%[depth] %[colorspace] %w %h' one.png)" = "16 Gray 256 251" ] || {
  echo "one.png is not a 16-bit grey 256 x 251 picture" >&2
  exit 1
}
echo "export files read back exactly by nibabel, nifti_tool, pydicom, DCMTK, dciodvfy and ImageMagick"
