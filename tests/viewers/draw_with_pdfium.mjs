// Draws pages as Chromium and Edge show them: with PDFium, the form's fields
// in a form fill environment, under the field highlight Chromium's viewer
// sets, the page drawn first, then the form's widgets over it.
//     node draw_with_pdfium.mjs SCALE PDF PPM [PDF PPM]...
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { init } from "@embedpdf/pdfium";
import { pagesToDraw, writePicture } from "./pages.mjs";

// Chromium's pdf/pdfium/pdfium_engine.cc: the highlight of every field type,
// and its drawing flags FPDF_ANNOT | FPDF_LCD_TEXT | FPDF_NO_CATCH.
const FPDF_FORMFIELD_UNKNOWN = 0;
const HIGHLIGHT_COLOR = 0xffe4dd;
const HIGHLIGHT_ALPHA = 100;
const RENDER_FLAGS = 0x01 | 0x02 | 0x100;
const WHITE = 0xffffffff;

const { scale, pages } = pagesToDraw(process.argv);
const wasmBinary = readFileSync(createRequire(import.meta.url).resolve("@embedpdf/pdfium/pdfium.wasm"));
const pdfium = await init({ wasmBinary });
const memory = pdfium.pdfium;
pdfium.PDFiumExt_Init();

for (const { pdf, picture } of pages) {
  const bytes = readFileSync(pdf);
  const data = memory.wasmExports.malloc(bytes.length);
  memory.HEAPU8.set(bytes, data);
  const doc = pdfium.FPDF_LoadMemDocument(data, bytes.length, "");
  if (!doc) throw new Error(`${pdf}: PDFium cannot open it (error ${pdfium.FPDF_GetLastError()})`);
  const formInfo = pdfium.PDFiumExt_OpenFormFillInfo();
  const form = pdfium.PDFiumExt_InitFormFillEnvironment(doc, formInfo);
  pdfium.FPDF_SetFormFieldHighlightColor(form, FPDF_FORMFIELD_UNKNOWN, HIGHLIGHT_COLOR);
  pdfium.FPDF_SetFormFieldHighlightAlpha(form, HIGHLIGHT_ALPHA);
  const page = pdfium.FPDF_LoadPage(doc, 0);
  pdfium.FORM_OnAfterLoadPage(page, form);

  const width = Math.round(pdfium.FPDF_GetPageWidthF(page) * scale);
  const height = Math.round(pdfium.FPDF_GetPageHeightF(page) * scale);
  const bitmap = pdfium.FPDFBitmap_Create(width, height, 0);
  pdfium.FPDFBitmap_FillRect(bitmap, 0, 0, width, height, WHITE);
  pdfium.FPDF_RenderPageBitmap(bitmap, page, 0, 0, width, height, 0, RENDER_FLAGS);
  pdfium.FPDF_FFLDraw(form, bitmap, page, 0, 0, width, height, 0, RENDER_FLAGS);
  const stride = pdfium.FPDFBitmap_GetStride(bitmap);
  const buffer = pdfium.FPDFBitmap_GetBuffer(bitmap);
  // The bitmap is BGRx.
  writePicture(picture, width, height, memory.HEAPU8.subarray(buffer, buffer + stride * height), {
    stride,
    order: [2, 1, 0],
  });

  pdfium.FPDFBitmap_Destroy(bitmap);
  pdfium.FORM_OnBeforeClosePage(page, form);
  pdfium.FPDF_ClosePage(page);
  pdfium.PDFiumExt_ExitFormFillEnvironment(form);
  pdfium.PDFiumExt_CloseFormFillInfo(formInfo);
  pdfium.FPDF_CloseDocument(doc);
  memory.wasmExports.free(data);
}
