#!/usr/bin/env bash
# Scanner data as the field's own tools write it (nibabel, pydicom) or as it came from scanners
# (pydicom's test files), imported and checked against numbers those tools give; nothing may come
# out wrong without a word.
#   realdata.sh MRIVIEW-IMPORT MRIVIEW-EXPORT
set -euo pipefail
import_tool=$1
export_tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

/usr/bin/python3 - "$import_tool" "$export_tool" <<'PY'
import os, subprocess, sys
import numpy as np, nibabel as nib, pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, ExplicitVRBigEndian, generate_uid

importer, exporter = sys.argv[1], sys.argv[2]
scanner = '/usr/lib/python3/dist-packages/pydicom/data/test_files/'
failures = []


def check(what, ok, detail=''):
    if not ok:
        failures.append(f'{what}: {detail}')


def run(tool, *args, status=0):
    done = subprocess.run([tool, *args], capture_output=True, text=True)
    if done.returncode != status:
        sys.exit(f'{" ".join(args)}: status {done.returncode}\n{done.stderr}')
    return done


def picture(name):
    """The 251 x 256 samples the viewer draws from NAME.IM2 / NAME.IM3."""
    first = np.fromfile(name + '.IM2', '<i2')[:128 * 256].reshape(128, 256)
    second = np.fromfile(name + '.IM3', '<i2')[:128 * 256].reshape(128, 256)
    return np.vstack([first[:127], second[:124]])


def centred(samples, h, w):
    r, c = (251 - h) // 2, (256 - w) // 2
    return samples[r:r + h, c:c + w]


# --- Slice order: six storage orders of one volume, each plane's normal stored both ways. ---
# Voxel (r, a, s) of the volume in RAS order holds 1000 + 100 r + 10 a + s, so a picture tells
# which slice it is.
canon = np.fromfunction(lambda r, a, s: 1000 + 100 * r + 10 * a + s, (5, 4, 3)).astype(np.int16)
orders = {  # the file's axes, as nibabel's orientation codes
    'RAS': ('R', 'A', 'S'), 'RAI': ('R', 'A', 'I'), 'RSA': ('R', 'S', 'A'),
    'RSP': ('R', 'S', 'P'), 'ASR': ('A', 'S', 'R'), 'ASL': ('A', 'S', 'L'),
}
for label, codes in orders.items():
    to_file = nib.orientations.ornt_transform(nib.orientations.axcodes2ornt(('R', 'A', 'S')),
                                              nib.orientations.axcodes2ornt(codes))
    data = nib.orientations.apply_orientation(canon, to_file)
    affine = nib.orientations.inv_ornt_aff(to_file, canon.shape)
    nib.save(nib.Nifti1Image(data, affine), f'{label}.nii')
    # FreeSurfer's format as nibabel writes it, read by our own reader.
    nib.save(nib.MGHImage(data, affine), f'{label}.mgz')
    # NRRD as Teem's own unu writes it, in DICOM's LPS space, gzip-encoded.
    data.astype('<i2').ravel(order='F').tofile(f'{label}.raw')  # the first index fastest
    subprocess.run(['sh', '-c', 'cat "$1" | gzip > "$1.gz"', 'sh', f'{label}.raw'], check=True)
    lps = affine[:3, :3] * np.array([[-1], [-1], [1]])
    directions = ' '.join('(' + ','.join(f'{x:g}' for x in lps[:, k]) + ')' for k in range(3))
    subprocess.run(['teem-unu', 'make', '-i', f'{label}.raw', '-t', 'short', '-s', *map(str, data.shape),
                    '-en', 'little', '-spc', 'LPS', '-dirs', directions, '-orig', '(0,0,0)',
                    '-e', 'gzip', '-o', f'{label}.nrrd'], check=True, capture_output=True)
    # MINC1 and MINC2 as minc-tools' rawtominc writes them: MINC's world is RAS, its dimensions
    # listed slowest first, a flipped axis a negative step from the far end.
    dimorder, steps = [], {}
    for k in (2, 1, 0):
        world = 'RL AP SI'.split().index(next(p for p in ('RL', 'AP', 'SI') if codes[k] in p))
        space = 'xyz'[world]
        dimorder.append(f'{space}space')
        steps[space] = (1 if codes[k] in 'RAS' else -1, affine[world, 3])
    geometry = [x for space, (step, start) in steps.items() for x in
                (f'-{space}step', str(step), f'-{space}start', f'{start:g}')]
    for version, name in (([], f'{label}.mnc'), (['-2'], f'{label}.m2.mnc')):
        subprocess.run(['rawtominc', *version, '-short', '-range', '0', '4000', '-real_range', '0', '4000',
                        '-orange', '0', '4000', '-dimorder', ','.join(dimorder), *geometry,
                        '-input', f'{label}.raw', name, *map(str, data.shape[::-1])], check=True, capture_output=True)
        minc = nib.load(name)  # in the file's order, slowest first
        check(f'{name} as nibabel reads it', np.allclose(minc.affine[:, [2, 1, 0, 3]], affine) and
              np.array_equal(np.asarray(minc.dataobj).transpose(2, 1, 0), data), minc.affine)
    # and as minc-tools' nii2mnc converts the NIfTI: one scaling for the whole volume, so the
    # samples are read as stored.
    subprocess.run(['nii2mnc', '-quiet', f'{label}.nii', f'{label}.n2m.mnc'], check=True, capture_output=True)
    # MetaImage as plastimatch writes it through ITK's MetaIO, in one file and as a header with its
    # data beside it.
    for name in (f'{label}.mha', f'{label}-meta.mhd'):
        subprocess.run(['plastimatch', 'convert', '--input', f'{label}.nii', '--output-img', name],
                       check=True, capture_output=True)
    for name in (f'{label}.nii', f'{label}.mgz', f'{label}.nrrd', f'{label}.mnc', f'{label}.m2.mnc',
                 f'{label}.n2m.mnc', f'{label}.mha', f'{label}-meta.mhd'):
        if name[-4:] not in ('nrrd', '.mnc', '.mha', '.mhd'):
            assert nib.aff2axcodes(nib.load(name).affine) == codes, name
        for plane, digit in (('axial', 1), ('coronal', 10), ('sagittal', 100)):
            folder = f'{name}-{plane}'.replace('.', '-')
            os.makedirs(folder)
            run(importer, '--all', '--as-stored', '--plane', plane, '-q', name, f'{folder}/S')
            count = {1: 3, 10: 4, 100: 5}[digit]
            for k in range(count):
                samples = picture(f'{folder}/S{k:03d}')
                inside = samples[samples != 0]
                check(f'{name} {plane} slice {k}', np.all(inside // digit % 10 == k),
                      f'holds {sorted(set((inside // digit % 10).tolist()))}')
    for plane, count in (('axial', 3), ('coronal', 4), ('sagittal', 5)):
        for k in range(count):
            for other in ('mgz', 'nrrd', 'mnc', 'm2-mnc', 'n2m-mnc', 'mha', 'meta-mhd'):
                check(f'{label}.{other} {plane} slice {k} as the NIfTI', np.array_equal(
                    picture(f'{label}-{other}-{plane}/S{k:03d}'), picture(f'{label}-nii-{plane}/S{k:03d}')))
    # Axial slices stacked again: the volume the right way round, as nibabel reads it.
    run(exporter, '--stack', '--quiet', f'{label}-nii-axial', f'{label}-stack.nii')
    stack = nib.load(f'{label}-stack.nii')
    lps = nib.orientations.apply_orientation(
        canon, nib.orientations.ornt_transform(nib.orientations.axcodes2ornt(('R', 'A', 'S')),
                                               nib.orientations.axcodes2ornt(nib.aff2axcodes(stack.affine))))
    got = np.asarray(stack.dataobj)
    r, c = (251 - 4) // 2, (256 - 5) // 2
    check(f'{label} --all then --stack', np.array_equal(got[c:c + 5, r:r + 4, :], lps),
          f'stack in {nib.aff2axcodes(stack.affine)} differs')


# MetaImage variants ITK writes and plastimatch does not, made from plastimatch's RSP file by the
# format's description: zlib-compressed, big-endian, a 4-D series. A data file named outside the
# header's folder is refused.
with open('RSP.mha', 'rb') as f:
    whole = f.read()
cut = whole.index(b'ElementDataFile = LOCAL\n') + len(b'ElementDataFile = LOCAL\n')
head, body = whole[:cut].decode(), whole[cut:]
import zlib
def meta(name, text, payload):
    with open(name, 'wb') as f:
        f.write(text.encode() + payload)
packed = zlib.compress(body)
meta('zip.mha', head.replace('CompressedData = False', f'CompressedData = True\nCompressedDataSize = {len(packed)}'), packed)
swapped = np.frombuffer(body, '<i2').astype('>i2').tobytes()
meta('msb.mha', head.replace('BinaryDataByteOrderMSB = False', 'BinaryDataByteOrderMSB = True'), swapped)
import re
def fourth(line):  # a header line of 3-D numbers given a fourth, time dimension
    key, values = line.group(1), line.group(2).split()
    if key == 'TransformMatrix':
        rows = [values[3 * k:3 * k + 3] + ['0'] for k in range(3)] + [['0', '0', '0', '1']]
        values = sum(rows, [])
    else:
        values.append({'DimSize': '2', 'ElementSpacing': '1', 'Offset': '0'}[key])
    return f'{key} = {" ".join(values)}'
four = re.sub(r'^(DimSize|ElementSpacing|Offset|TransformMatrix) = (.*)$', fourth, head.replace('NDims = 3', 'NDims = 4'),
              flags=re.M)
assert 'DimSize = 5 3 4 2' in four, four
meta('four.mha', four, (np.frombuffer(body, '<i2') + 1).astype('<i2').tobytes() + body)
for name in ('zip', 'msb'):
    for plane, count in (('axial', 3), ('sagittal', 5)):
        run(importer, '--all', '--as-stored', '--plane', plane, '-q', f'{name}.mha', f'{name}-{plane}/S') \
            if os.makedirs(f'{name}-{plane}') is None else None
        for k in range(count):
            check(f'{name}.mha {plane} slice {k}', np.array_equal(
                picture(f'{name}-{plane}/S{k:03d}'), picture(f'RSP-nii-{plane}/S{k:03d}')))
done = run(importer, '--as-stored', '--plane', 'axial', '--slice', '1', '--volume', '1', 'four.mha', 'FOUR')
check('MetaImage volume 1', np.array_equal(picture('FOUR'), picture('RSP-nii-axial/S001')))
done = run(importer, '--as-stored', 'four.mha', 'FOUR0')
check('MetaImage volume named', 'volume 0 of 2 taken (--volume N for another)' in done.stderr, done.stderr)
os.makedirs('inner')
meta('inner/away.mhd', head.replace('LOCAL', '../RSP-meta.raw'), b'')
done = run(importer, 'inner/away.mhd', 'AWAY', status=1)
check('MetaImage data elsewhere refused', "is not a file beside the header" in done.stderr, done.stderr)


# A MINC time series: the time points are volumes, the first taken unless --volume says.
series4 = np.stack([np.full((3, 4, 5), 100 * (t + 1), '<i2') for t in range(2)])  # time, z, y, x
series4.tofile('time.raw')
subprocess.run(['rawtominc', '-short', '-range', '0', '4000', '-real_range', '0', '4000', '-orange', '0', '4000',
                '-input', 'time.raw', 'time.mnc', '2', '3', '4', '5'], check=True, capture_output=True)
info = subprocess.run(['mincinfo', '-dimnames', '-dimlength', 'time', 'time.mnc'], capture_output=True, text=True).stdout
check('MINC time series as mincinfo reads it', info.split() == ['time', 'zspace', 'yspace', 'xspace', '2'], info)
done = run(importer, '--as-stored', 'time.mnc', 'TIME0')
check('MINC time point named', 'time point 0 of 2 taken (--volume N for another)' in done.stderr, done.stderr)
run(importer, '--as-stored', '--volume', '1', 'time.mnc', 'TIME1')
for name, value in (('TIME0', 100), ('TIME1', 200)):
    check(f'MINC {name}', set(centred(picture(name), 4, 5).ravel().tolist()) == {value})
# A damaged MINC1 file is refused and leaves nothing in TMPDIR (libminc's copy of it included).
with open('time.mnc', 'rb') as f:
    with open('cut.mnc', 'wb') as g:
        g.write(f.read(700))
os.makedirs('tmp')
done = subprocess.run([importer, 'cut.mnc', 'CUT'], capture_output=True, text=True, env={**os.environ, 'TMPDIR': 'tmp'})
check('damaged MINC refused', done.returncode == 1 and 'MINC file cannot be opened' in done.stderr, done.stderr)
check('damaged MINC leaves no copy', os.listdir('tmp') == [], os.listdir('tmp'))


# --- DICOM series written with pydicom. ---
def mr_slice(path, z, pixels, **extra):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.4'
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = extra.pop('syntax', ExplicitVRLittleEndian)
    d = Dataset()
    d.file_meta = meta
    d.SOPClassUID, d.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    d.Modality = 'MR'
    d.StudyInstanceUID = '1.2.826.0.1.3680043.2.1143.22.1'
    d.SeriesInstanceUID = '1.2.826.0.1.3680043.2.1143.22.2'
    d.InstanceNumber = int(z) + 1
    d.ImagePositionPatient = [0, 0, z]
    d.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    d.PixelSpacing = [1, 1]
    d.SamplesPerPixel = 1
    d.PhotometricInterpretation = 'MONOCHROME2'
    d.Rows, d.Columns = pixels.shape
    bits = pixels.dtype.itemsize * 8
    d.BitsAllocated = d.BitsStored = bits
    d.HighBit = bits - 1
    d.PixelRepresentation = 1 if pixels.dtype.kind == 'i' else 0
    for key, value in extra.items():
        setattr(d, key, value)
    big = meta.TransferSyntaxUID == ExplicitVRBigEndian
    d.is_little_endian, d.is_implicit_VR = not big, False
    d.PixelData = pixels.astype(pixels.dtype.newbyteorder('>' if big else '<')).tobytes()
    d.save_as(path, write_like_original=False)


def series(folder, positions, fill=lambda z: np.full((3, 4), 100 + int(z), np.int16)):
    os.makedirs(folder)
    for z in positions:
        mr_slice(f'{folder}/IM{int(z * 10):04d}', z, fill(z))


# Slices 4 mm apart with the one at 12 mm missing: kept as an empty slice, named.
series('gap', [0, 4, 8, 16, 20])
done = run(importer, '--as-stored', '--plane', 'coronal', '--force', 'gap', 'GAP')
check('gap named', '1 slice is missing (slice 3 at 12.0 mm along the slice normal)' in done.stderr, done.stderr)
rows = centred(picture('GAP'), 6, 4)[:, 0].tolist()
check('gap kept at its size', rows == [120, 116, 0, 108, 104, 100], rows)
# The same series in a .zip archive, as a PACS hands it out, with a note beside the images.
import zipfile
with zipfile.ZipFile('gap.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('README.TXT', 'exported\n')
    for name in sorted(os.listdir('gap')):
        z.write(f'gap/{name}', f'STUDY/SERIES1/{name}')
done = run(importer, '--as-stored', '--plane', 'coronal', '--force', 'gap.zip', 'GAPZIP')
rows = centred(picture('GAPZIP'), 6, 4)[:, 0].tolist()
check('series read from a .zip', rows == [120, 116, 0, 108, 104, 100], rows)
with zipfile.ZipFile('empty.zip', 'w') as z:
    z.writestr('README.TXT', 'nothing\n')
done = run(importer, 'empty.zip', 'EMPTY', status=1)
check('archive without images', 'empty.zip: the archive holds no DICOM images' in done.stderr, done.stderr)
series('uneven', [0, 4, 9])
done = run(importer, '--as-stored', '--force', 'uneven', 'UNEVEN')
check('uneven spacing said', 'uneven slice spacing, 4.0 mm to 5.0 mm between neighbours' in done.stderr,
      done.stderr)

# 32-bit samples in explicit VR big endian: 800000 to 1212500, as numpy holds them.
big = np.arange(800000, 1250000, 450000 // 12, dtype=np.uint32)[:12].reshape(3, 4)
os.makedirs('big')
mr_slice('big/IM1', 0, big, syntax=ExplicitVRBigEndian)
done = run(importer, '--range', '0', '2000000', '--full-range', '--force', 'big/IM1', 'BIG')
check('32-bit big endian read', pydicom.dcmread('big/IM1').pixel_array.min() == 800000)
# 800000 / 2000000 * 4095 = 1638, 1212500 / 2000000 * 4095 = 2482.6
samples = picture('BIG')
check('32-bit big endian values', samples.max() == 2483 and samples[samples > 0].min() == 1638,
      f'{samples[samples > 0].min()} to {samples.max()}')

# ACR-NEMA style files (DCMTK's dcmconv writing the bare dataset, no preamble, no meta header) in
# a folder with another file: read as pydicom reads the original.
os.makedirs('acr')
subprocess.run(['dcmconv', '-F', '+ti', scanner + 'MR_small.dcm', 'acr/MR1'], check=True)
open('acr/NOTES', 'wb').write(b'\x08\x00 not a dataset')
run(importer, '--as-stored', '--force', 'acr', 'ACR')
check('ACR-NEMA file', np.array_equal(centred(picture('ACR'), 64, 64),
                                      pydicom.dcmread(scanner + 'MR_small.dcm').pixel_array))

# A stored window is the start-up window; padding counts in no percentile.
done = run(importer, '--force', scanner + '693_J2KI.dcm', 'CT')
check('CT window', 'values -10 to 90 as 500 to 2500, the file\'s display window' in done.stdout, done.stdout)
colours = set(np.clip((picture('CT').astype(int) - 500) * 16 // 2000, 0, 15).ravel().tolist())
check('CT shows 8 colours inside the window', len(colours & set(range(1, 15))) >= 8, sorted(colours))
# --full-range maps the percentiles: numpy's of pydicom's values, its padding (-2000) left out.
done = run(importer, '--full-range', '--force', scanner + '693_J2KI.dcm', 'CT')
check('--full-range percentiles', 'values -3212.76 to 1077 as 0 to 4095\n' in done.stdout, done.stdout)
done = run(importer, '--window', '40', '400', '--force', scanner + '693_J2KI.dcm', 'CT')
check('--window', 'values -160 to 240 as 500 to 2500\n' in done.stdout, done.stdout)
padded = np.full((10, 10), -1000, np.int16)
padded[2:8, 2:8] = np.arange(36).reshape(6, 6)
os.makedirs('padded')
mr_slice('padded/IM1', 0, padded, PixelPaddingValue=-1000)
done = run(importer, '--force', 'padded/IM1', 'PADDED')
# numpy.percentile(range(36), (0.5, 99.5)) = 0.175, 34.825
check('padding left out', 'values 0.175 to 34.825 as 500 to 2500\n' in done.stdout, done.stdout)

# A 5-D NIfTI image of three vector components, as nibabel writes it.
vectors = np.stack([canon + 1000 * c for c in range(3)], axis=-1)[:, :, :, np.newaxis, :]
image = nib.Nifti1Image(vectors, np.eye(4))
image.header.set_intent('vector')
nib.save(image, 'vectors.nii')
done = run(importer, '--as-stored', '--force', 'vectors.nii', 'VEC')
check('component named', 'component 0 of 3 taken (0 to 2; --component N for another)' in done.stderr, done.stderr)
done = run(importer, '--as-stored', '--force', '--component', '2', 'vectors.nii', 'VEC')
# Axial slice 1 of component 2: 3000 + canon[:, :, 1], values 3001 to 3431.
samples = picture('VEC')
check('--component', samples.max() == 3431 and samples[samples > 0].min() == 3001 and done.stderr == '',
      f'{samples[samples > 0].min()} to {samples.max()}: {done.stderr}')

image = nib.Nifti1Image(canon, np.eye(4))
image.header['cal_min'], image.header['cal_max'] = 1100, 1300
nib.save(image, 'cal.nii')
done = run(importer, '--force', 'cal.nii', 'CAL')
check('NIfTI cal_min/cal_max', 'values 1100 to 1300 as 500 to 2500, the file\'s display window' in done.stdout,
      done.stdout)

# A Siemens diffusion mosaic (nibabel's test data), its 7 x 7 tiles rewritten by pydicom so that
# each tells which it is; nibabel's MosaicWrapper gives the slices and their geometry.
import gzip, warnings
warnings.filterwarnings('ignore', 'The DICOM readers are highly experimental')
import nibabel.nicom.dicomwrappers as wrappers
with gzip.open(os.path.join(os.path.dirname(nib.__file__), 'nicom/tests/data/siemens_dwi_1000.dcm.gz')) as f:
    mosaic = pydicom.dcmread(f)
tiles = np.zeros((896, 896), np.uint16)
for t in range(48):
    tiles[t // 7 * 128:(t // 7 + 1) * 128, t % 7 * 128:(t % 7 + 1) * 128] = 100 + t
mosaic.PixelData = tiles.tobytes()
mosaic.save_as('mosaic.dcm')
with warnings.catch_warnings():
    warnings.simplefilter('ignore')
    reference = wrappers.wrapper_from_file('mosaic.dcm')
    slices = reference.get_data()
check('nibabel sees the mosaic', slices.shape == (128, 128, 48) and reference.affine[2, 2] > 0)
os.makedirs('mosaic')
done = run(importer, '--all', '--as-stored', '-q', 'mosaic.dcm', 'mosaic/M')
# nibabel's slice k is its tile k, slices numbered from the feet up (its affine's z step is +3 mm).
for k in (0, 1, 24, 47):
    check(f'mosaic slice {k}', set(np.unique(picture(f'mosaic/M{k:03d}'))) == {0, int(slices[0, 0, k])},
          np.unique(picture(f'mosaic/M{k:03d}')))
# Slices 3 mm apart, pixels 1.796875 mm (nibabel's voxel sizes): a coronal cut is 128 x 48 voxels,
# 230 mm x 144 mm, fitted 256 pixels wide and 256 * 144 / 230 = 160.3 rows tall.
done = run(importer, '--plane', 'coronal', '--force', 'mosaic.dcm', 'MOSCOR')
tall = int((picture('MOSCOR')[:, 128] > 0).sum())
check('mosaic slice spacing', tall in (160, 161), tall)

# Philips PAR/REC (nibabel's test data: an angulated EPI of 3 dynamics), against nibabel's reading
# of it written out as NIfTI.
par = os.path.join(os.path.dirname(nib.__file__), 'tests/data/phantom_EPI_asc_CLEAR_2_1.PAR')
philips = nib.load(par)
nib.save(nib.Nifti1Image(philips.get_fdata(), philips.affine), 'philips.nii')
check('PAR/REC as nibabel reads it', philips.shape == (64, 64, 9, 3), philips.shape)
done = run(importer, '--force', par, 'PHILIPS')
check('PAR volume named', 'volume 0 of 3 taken (--volume N for another)' in done.stderr, done.stderr)
for volume in ('0', '2'):
    for plane in ('axial', 'coronal', 'sagittal'):
        run(importer, '--force', '-q', '--volume', volume, '--plane', plane, par, 'PHILIPS')
        run(importer, '--force', '-q', '--volume', volume, '--plane', plane, 'philips.nii', 'PHNII')
        check(f'PAR/REC volume {volume} {plane}', np.array_equal(picture('PHILIPS'), picture('PHNII')))

# TIFF stacks as tifffile writes them and grey JPEG captures as Pillow writes them, read back by
# those libraries; colour ones refused.
import tifffile
from PIL import Image
pages = np.fromfunction(lambda p, r, c: 7 * p + 3 * r + 11 * c + 30000, (3, 20, 30)).astype(np.uint16)
tifffile.imwrite('stack.tif', pages, photometric='minisblack')
os.makedirs('tif')
run(importer, '--all', '--as-stored', '-q', 'stack.tif', 'tif/T')
for k in range(3):
    check(f'TIFF page {k}', np.array_equal(centred(picture(f'tif/T{k:03d}'), 20, 30),
                                           tifffile.imread('stack.tif')[k]))
tifffile.imwrite('rgb.tif', np.zeros((8, 8, 3), np.uint8), photometric='rgb')
done = run(importer, 'rgb.tif', 'RGB', status=1)
check('colour TIFF refused', 'TIFF page 0 is in colour (3 samples a pixel)' in done.stderr, done.stderr)
grey = np.fromfunction(lambda r, c: (r * 7 + c * 3) % 256, (40, 50)).astype(np.uint8)
Image.fromarray(grey, 'L').save('grey.jpg', quality=90)
run(importer, '--as-stored', '--force', 'grey.jpg', 'JPG')
check('grey JPEG', np.array_equal(centred(picture('JPG'), 40, 50), np.asarray(Image.open('grey.jpg'))))
Image.fromarray(np.zeros((8, 8, 3), np.uint8), 'RGB').save('colour.jpg')
done = run(importer, 'colour.jpg', 'COLOUR', status=1)
check('colour JPEG refused', 'JPEG image is in colour (3 components)' in done.stderr, done.stderr)

# A hand-made pair with samples where no picture is drawn (IM2 bytes 65024 on, IM3 rows 124-127):
# every format keeps them as rows 251-255, and --as-stored gives the pair back byte for byte.
os.makedirs('hand')
im2 = (np.arange(128 * 256) % 3000).astype('<i2')
im3 = (np.arange(128 * 256) % 2000 + 7).astype('<i2')
im2.tofile('hand/HAND.IM2')
im3.tofile('hand/HAND.IM3')
for ending in ('nii', 'nii.gz', 'dcm', 'png'):
    run(exporter, '--quiet', '--force', 'hand/HAND.IM2', f'hand.{ending}')
    if ending == 'dcm':
        rows = pydicom.dcmread('hand.dcm').pixel_array
    elif ending == 'png':
        rows = subprocess.run(['/usr/bin/convert', 'hand.png', '-depth', '16', '-endian', 'LSB', 'gray:-'],
                              check=True, capture_output=True).stdout
        rows = np.frombuffer(rows, '<u2').reshape(-1, 256).astype('<i2')
    else:
        rows = np.asarray(nib.load(f'hand.{ending}').dataobj)[:, :, 0].T
    check(f'{ending} keeps the undrawn rows', rows.shape == (256, 256) and
          np.array_equal(rows[251:255], im3.reshape(128, 256)[124:]) and
          np.array_equal(rows[255], im2.reshape(128, 256)[127]), rows.shape)
    run(importer, '--as-stored', '--force', '-q', f'hand.{ending}', 'BACK')
    check(f'{ending} round trip', open('BACK.IM2', 'rb').read() == im2.tobytes() and
          open('BACK.IM3', 'rb').read() == im3.tobytes())

if failures:
    sys.exit('\n'.join(failures))
PY
echo "scanner data imported as nibabel and pydicom read it"
