// What both drawing scripts share: their command line, and the pictures
// they write, binary PPM (RGB), which the test reads as poppler's pdftoppm
// writes it.
//     SCALE PDF PPM [PDF PPM]...   draws the first page of each PDF into its PPM,
//                                  SCALE pixels to the point
import { writeFileSync } from "node:fs";

export function pagesToDraw(argv) {
  const [scale, ...files] = argv.slice(2);
  if (!(Number(scale) > 0) || files.length === 0 || files.length % 2 !== 0) {
    throw new Error("usage: SCALE PDF PPM [PDF PPM]...");
  }
  const pages = [];
  for (let i = 0; i < files.length; i += 2) pages.push({ pdf: files[i], picture: files[i + 1] });
  return { scale: Number(scale), pages };
}

// `pixels` holds 4 bytes a pixel, rows `stride` bytes apart, red, green and
// blue at the offsets `order` gives.
export function writePicture(file, width, height, pixels, { stride = width * 4, order = [0, 1, 2] } = {}) {
  const header = Buffer.from(`P6\n${width} ${height}\n255\n`);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 3; ++c) rgb[(y * width + x) * 3 + c] = pixels[y * stride + x * 4 + order[c]];
    }
  }
  writeFileSync(file, Buffer.concat([header, rgb]));
}
