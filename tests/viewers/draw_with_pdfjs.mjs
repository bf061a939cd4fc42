// Draws pages as Firefox shows them: with pdf.js in its forms mode, where the
// page's canvas leaves out the widgets that Firefox puts HTML inputs on; an
// input shows the text read back from its own widget, in a plain font, so a
// name that is not on the canvas is not shown as the form draws it.
//     node draw_with_pdfjs.mjs SCALE PDF PPM [PDF PPM]...
import { readFileSync } from "node:fs";
import { AnnotationMode, getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";
import { pagesToDraw, writePicture } from "./pages.mjs";

const { scale, pages } = pagesToDraw(process.argv);
for (const { pdf, picture } of pages) {
  const doc = await getDocument({ data: new Uint8Array(readFileSync(pdf)), verbosity: 0 }).promise;
  const page = await doc.getPage(1);
  const viewport = page.getViewport({ scale });
  const { canvas, context } = doc.canvasFactory.create(viewport.width, viewport.height);
  await page.render({
    canvas,
    canvasContext: context,
    viewport,
    annotationMode: AnnotationMode.ENABLE_FORMS,
    background: "white",
  }).promise;
  writePicture(picture, canvas.width, canvas.height, context.getImageData(0, 0, canvas.width, canvas.height).data);
  await doc.destroy();
}
