#!/usr/bin/env bash
# The importer's peak memory on DICOM against the decoded volume (the stored samples): one large
# MR image, an enhanced multi-frame file with one rescale and one with a rescale per frame, a
# folder of 300 images, and JPEG 2000 (one image, and the multi-frame file's frames). Goal: within
# 2x.   Usage: bench/import-dicom-memory.sh [BUILD_DIR]   (default build; TOOL=PATH measures another
# mriview-import, an older build say)
set -euo pipefail
BENCH_BUILD="${1:-}"
# shellcheck source=bench/import-tool.sh
. "$(dirname "$0")/import-tool.sh" time python3-pydicom libgdcm-tools

/usr/bin/python3 - "$work" <<'PY'
import array, os, sys
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid
work = sys.argv[1]

def image(rows, cols, frames=1, enhanced=False):
    meta = FileMetaDataset()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.4' + ('.1' if enhanced else '')
    meta.MediaStorageSOPInstanceUID = generate_uid()
    ds = FileDataset(None, {}, file_meta=meta, preamble=bytes(128))
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.SeriesInstanceUID, ds.SeriesNumber = 'MR', '1.2.826.0.1.3680043.2.1143.1', 1
    ds.Rows, ds.Columns, ds.SamplesPerPixel, ds.PhotometricInterpretation = rows, cols, 1, 'MONOCHROME2'
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    if frames > 1:
        ds.NumberOfFrames = frames
    return ds

# A smooth picture with some texture, each row (and frame) shifted, so codecs have work to do.
def samples(rows, cols, frames, shift=0):
    row = array.array('H', ((c * 7 + (c * c) % 61) % 4096 for c in range(2 * cols))).tobytes()
    frame = b''.join(row[2 * ((r * 3) % cols):][:2 * cols] for r in range(rows))
    return b''.join(frame[2 * ((f * 5 + shift) % rows) * cols:] + frame[:2 * ((f * 5 + shift) % rows) * cols]
                    for f in range(frames))

def save(ds, data, path):
    ds.PixelData = data
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)

save(image(4096, 4096), samples(4096, 4096, 1), f'{work}/large.dcm')

def enhanced(path, frames, rescale):
    ds = image(512, 512, frames, enhanced=True)
    shared = Dataset()
    orientation = Dataset()
    orientation.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    shared.PlaneOrientationSequence = Sequence([orientation])
    ds.SharedFunctionalGroupsSequence = Sequence([shared])
    per = []
    for f in range(frames):
        item, position, values = Dataset(), Dataset(), Dataset()
        position.ImagePositionPatient = [0, 0, 2 * f]
        item.PlanePositionSequence = Sequence([position])
        values.RescaleSlope, values.RescaleIntercept = rescale(f)
        item.PixelValueTransformationSequence = Sequence([values])
        per.append(item)
    ds.PerFrameFunctionalGroupsSequence = Sequence(per)
    save(ds, samples(512, 512, frames), path)

enhanced(f'{work}/multiframe.dcm', 100, lambda f: ('1', '-1024'))
enhanced(f'{work}/perframe.dcm', 100, lambda f: (str(1 + f % 3), '0'))

os.mkdir(f'{work}/series')
for s in range(300):
    ds = image(512, 512)
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.ImagePositionPatient = [0, 0, 1.5 * s]
    ds.InstanceNumber = s + 1
    save(ds, samples(512, 512, 1, s), f'{work}/series/IM{s:04d}')
PY
gdcmconv --j2k "$work/large.dcm" "$work/large-j2k.dcm"
gdcmconv --j2k "$work/multiframe.dcm" "$work/multiframe-j2k.dcm"

printf '%-18s %10s %10s %6s\n' input decoded peak ratio
for input in large.dcm multiframe.dcm perframe.dcm series large-j2k.dcm multiframe-j2k.dcm; do
  case $input in
    large*) decoded=$((4096 * 4096 * 2)) ;;
    series) decoded=$((300 * 512 * 512 * 2)) ;;
    *) decoded=$((100 * 512 * 512 * 2)) ;;
  esac
  /usr/bin/time -f %M -o "$work/peak" "$TOOL" --force --quiet "$work/$input" "$work/OUT"
  peak=$(($(tail -1 "$work/peak") * 1024))
  python3 -c "import sys; d, p = int(sys.argv[1]), int(sys.argv[2]); print(f'{sys.argv[3]:18} {d / 2**20:6.1f} MiB {p / 2**20:6.1f} MiB {p / d:5.2f}x')" \
    "$decoded" "$peak" "$input"
done
