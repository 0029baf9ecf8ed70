// Files the web tests drop on the page.
import { gzipSync } from 'node:zlib';

// A NIfTI-1 volume of 32 × 24 × 8 int16 voxels, a bright square in the middle of each slice.
export function niftiVolume() {
  const [nx, ny, nz] = [32, 24, 8];
  const header = Buffer.alloc(352);
  header.writeInt32LE(348, 0);
  [3, nx, ny, nz, 1, 1, 1, 1].forEach((d, i) => header.writeInt16LE(d, 40 + 2 * i));
  header.writeInt16LE(4, 70);    // datatype int16
  header.writeInt16LE(16, 72);   // bits per voxel
  [1, 1, 1, 1].forEach((p, i) => header.writeFloatLE(p, 76 + 4 * i));
  header.writeFloatLE(352, 108);  // vox_offset
  header.writeFloatLE(1, 112);    // scl_slope
  header.write('n+1\0', 344, 'latin1');
  const voxels = Buffer.alloc(nx * ny * nz * 2);
  for (let z = 0; z < nz; ++z) for (let y = 0; y < ny; ++y) for (let x = 0; x < nx; ++x) {
    const inside = x > 8 && x < 24 && y > 6 && y < 18;
    voxels.writeInt16LE(inside ? 1000 + 50 * z : 10, 2 * ((z * ny + y) * nx + x));
  }
  return gzipSync(Buffer.concat([header, voxels]));
}
