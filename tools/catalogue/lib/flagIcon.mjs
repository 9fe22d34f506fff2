// Country flags as 16x16 and 32x32 icons: the 4:3 flag drawings of the
// flag-icons package are rendered large, averaged down to the icon width and
// centred in a square with transparent rows above and below.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { Resvg } from '@resvg/resvg-js';
import { encodeIco } from './ico.mjs';
import { encodePng } from './png.mjs';

const require = createRequire(import.meta.url);
const FLAGS_DIR = join(dirname(require.resolve('flag-icons/package.json')), 'flags', '4x3');

const ICON_SIZES = [16, 32];
// 16 source pixels per pixel of the small icon, 8 per pixel of the large one.
const RENDER_WIDTH = 256;
const RENDER_HEIGHT = RENDER_WIDTH * 3 / 4;

function renderFlag(alpha2) {
  const svg = readFileSync(join(FLAGS_DIR, `${alpha2.toLowerCase()}.svg`), 'utf8');
  const image = new Resvg(svg, {
    fitTo: { mode: 'width', value: RENDER_WIDTH },
    font: { loadSystemFonts: false },
  }).render();
  if (image.width !== RENDER_WIDTH || image.height !== RENDER_HEIGHT) {
    throw new Error(`flag ${alpha2} is not drawn at 4:3 (${image.width}x${image.height})`);
  }
  return image.pixels;
}

// Box-filter average of premultiplied pixels, written as straight RGBA into
// the rows of a square icon.
function downscaleIntoSquare(premultiplied, size) {
  const factor = RENDER_WIDTH / size;
  const flagHeight = RENDER_HEIGHT / factor;
  const top = (size - flagHeight) / 2;
  const icon = Buffer.alloc(size * size * 4);
  const area = factor * factor;
  for (let y = 0; y < flagHeight; y++) {
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0, 0];
      for (let dy = 0; dy < factor; dy++) {
        const row = (y * factor + dy) * RENDER_WIDTH;
        for (let dx = 0; dx < factor; dx++) {
          const p = (row + x * factor + dx) * 4;
          for (let c = 0; c < 4; c++) sum[c] += premultiplied[p + c];
        }
      }
      const out = ((top + y) * size + x) * 4;
      const alpha = sum[3] / area;
      if (alpha === 0) continue;
      for (let c = 0; c < 3; c++) icon[out + c] = Math.min(255, Math.round(sum[c] * 255 / sum[3]));
      icon[out + 3] = Math.round(alpha);
    }
  }
  return icon;
}

export function flagIcon(alpha2) {
  const pixels = renderFlag(alpha2);
  return encodeIco(ICON_SIZES.map((size) => ({
    size,
    png: encodePng(downscaleIntoSquare(pixels, size), size, size),
  })));
}
