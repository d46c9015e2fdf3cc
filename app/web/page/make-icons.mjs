// Draws the home-screen icons of the page (icon-192.png, icon-512.png, and a maskable 512 with
// a wider margin) into the folder given: a slingshot's stickman on the game's sky and grass.
// Drawn in code, so the build needs no image tools: shapes as distance fields, antialiased.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const out = process.argv[2];
if (!out) {
  console.error('usage: node make-icons.mjs FOLDER');
  process.exit(2);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Distances in the unit square (0..1, y down); negative inside.
const circle = (x, y, cx, cy, r) => Math.hypot(x - cx, y - cy) - r;
function segment(x, y, ax, ay, bx, by, r) {
  const px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, (px * dx + py * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - dx * t, py - dy * t) - r;
}
const roundedSquare = (x, y, r) => {
  const qx = Math.abs(x - 0.5) - (0.5 - r), qy = Math.abs(y - 0.5) - (0.5 - r);
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
};
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

function draw(size, margin, rounded) {
  const rgba = Buffer.alloc(size * size * 4);
  const pixel = 1 / size;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const u = (px + 0.5) / size, v = (py + 0.5) / size;
      // The picture lives inside the margin.
      const x = (u - margin) / (1 - 2 * margin), y = (v - margin) / (1 - 2 * margin);
      let color = v < 0.64 ? mix([86, 156, 236], [150, 206, 246], v / 0.64) : [124, 206, 104];
      const layer = (d, c) => {
        const a = Math.max(0, Math.min(1, 0.5 - d / (pixel / (1 - 2 * margin))));
        if (a > 0) color = mix(color, c, a);
      };
      const wood = [122, 74, 40], band = [50, 34, 26], skin = [236, 186, 136];
      layer(segment(x, y, 0.26, 0.34, 0.30, 0.72, 0.045), wood);
      layer(segment(x, y, 0.74, 0.34, 0.70, 0.72, 0.045), wood);
      layer(segment(x, y, 0.30, 0.72, 0.70, 0.72, 0.05), wood);
      layer(segment(x, y, 0.50, 0.72, 0.50, 0.96, 0.05), wood);
      layer(segment(x, y, 0.27, 0.38, 0.50, 0.56, 0.016), band);
      layer(segment(x, y, 0.73, 0.38, 0.50, 0.56, 0.016), band);
      layer(circle(x, y, 0.5, 0.24, 0.085), skin);
      layer(segment(x, y, 0.5, 0.32, 0.5, 0.50, 0.05), skin);
      layer(segment(x, y, 0.5, 0.36, 0.37, 0.22, 0.028), skin);
      layer(segment(x, y, 0.5, 0.36, 0.63, 0.22, 0.028), skin);
      layer(segment(x, y, 0.5, 0.50, 0.42, 0.62, 0.03), skin);
      layer(segment(x, y, 0.5, 0.50, 0.58, 0.62, 0.03), skin);
      let alpha = 255;
      if (rounded) alpha = Math.round(255 * Math.max(0, Math.min(1, 0.5 - roundedSquare(u, v, 0.18) / pixel)));
      const at = (py * size + px) * 4;
      rgba[at] = Math.round(color[0]);
      rgba[at + 1] = Math.round(color[1]);
      rgba[at + 2] = Math.round(color[2]);
      rgba[at + 3] = alpha;
    }
  }
  return png(size, rgba);
}

fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'icon-192.png'), draw(192, 0.04, true));
fs.writeFileSync(path.join(out, 'icon-512.png'), draw(512, 0.04, true));
// A maskable icon is cut to any shape by the phone: full bleed, the picture in the safe circle.
fs.writeFileSync(path.join(out, 'icon-maskable-512.png'), draw(512, 0.12, false));
