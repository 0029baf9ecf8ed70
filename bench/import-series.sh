#!/usr/bin/env bash
# A DICOM series of 200 images of 256 x 256 into a pair, next to Debian's dcm2niix converting the
# same folder to NIfTI, timed together by hyperfine; and a small NIfTI file's import next to
# `gzip -dc` of it (the start-up a format needs). Goal: the series within 1.1x of dcm2niix.
#   Usage: bench/import-series.sh [BUILD_DIR]   (default build; TOOL=PATH measures another
#   mriview-import, an older build say)
set -euo pipefail
BENCH_BUILD="${1:-}"
# shellcheck source=bench/import-tool.sh
. "$(dirname "$0")/import-tool.sh" hyperfine python3-pydicom dcm2niix

/usr/bin/python3 - "$work" <<'PY'
import array, gzip, os, struct, sys
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid
work = sys.argv[1]
os.mkdir(f'{work}/series')
row = array.array('H', ((c * 7 + (c * c) % 61) % 4096 for c in range(512))).tobytes()
for s in range(200):
    meta = FileMetaDataset()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.4'
    meta.MediaStorageSOPInstanceUID = generate_uid()
    ds = FileDataset(None, {}, file_meta=meta, preamble=bytes(128))
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.SeriesInstanceUID, ds.SeriesNumber = 'MR', '1.2.826.0.1.3680043.2.1143.2', 1
    ds.StudyInstanceUID, ds.PatientName, ds.PatientID = '1.2.826.0.1.3680043.2.1143.3', 'BENCH', 'BENCH'
    ds.Rows, ds.Columns, ds.SamplesPerPixel, ds.PhotometricInterpretation = 256, 256, 1, 'MONOCHROME2'
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelSpacing, ds.SliceThickness = [1, 1], 1
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.ImagePositionPatient = [0, 0, float(s)]
    ds.InstanceNumber = s + 1
    ds.PixelData = b''.join(row[2 * ((r * 3 + s) % 256):][:512] for r in range(256))
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(f'{work}/series/IM{s:04d}', write_like_original=False)
# A 64 x 64 x 8 NIfTI-1 volume of 16-bit samples.
header = bytearray(352)
struct.pack_into('<i', header, 0, 348)
struct.pack_into('<8h', header, 40, 3, 64, 64, 8, 1, 1, 1, 1)
struct.pack_into('<hh', header, 70, 4, 16)
struct.pack_into('<8f', header, 76, 1, 1, 1, 1, 0, 0, 0, 0)
struct.pack_into('<f', header, 108, 352)
struct.pack_into('<f', header, 112, 1)
header[344:348] = b'n+1\0'
with gzip.open(f'{work}/small.nii.gz', 'wb') as f:
    f.write(bytes(header) + array.array('H', (v % 4096 for v in range(64 * 64 * 8))).tobytes())
PY
mkdir "$work/nifti-out"
hyperfine -N --warmup 2 --runs 15 --export-json "$work/series.json" --style basic \
  "dcm2niix -o $work/nifti-out -f series -z n -b n $work/series" \
  "$TOOL --force --quiet $work/series $work/SERIES" >&2
hyperfine -N --warmup 3 --runs 30 --export-json "$work/small.json" --style basic \
  "gzip -dc $work/small.nii.gz" "$TOOL --force --quiet $work/small.nii.gz $work/SMALL" >&2
python3 - "$work/series.json" "$work/small.json" <<'PY'
import json, sys
def medians(path):
    return [r["median"] for r in json.load(open(path))["results"]]
reference, tool = medians(sys.argv[1])
print(f"series of 200 x 256^2: {tool * 1000:.1f} ms, dcm2niix: {reference * 1000:.1f} ms, ratio {tool / reference:.2f}x (goal 1.1x)")
gzip, small = medians(sys.argv[2])
print(f"small NIfTI: {small * 1000:.1f} ms, gzip -dc: {gzip * 1000:.1f} ms, ratio {small / gzip:.2f}x")
PY
