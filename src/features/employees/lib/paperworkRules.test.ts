import {
  FILE_SIZE_MESSAGE,
  FILE_TYPE_MESSAGE,
  pageAfterDelete,
  pagerView,
  paperworkFileProblem,
  readFileAsDataUrl,
  sizeInKb,
} from "./paperworkRules";

const MB5 = 5 * 1024 * 1024;

describe("paperworkFileProblem", () => {
  it.each([
    ["a PDF", 1000, "application/pdf", null],
    ["plain text", 1, "text/plain", null],
    ["a PNG of exactly 5 MB", MB5, "image/png", null],
    ["a JPEG", 2048, "image/jpeg", null],
    ["one byte over 5 MB", MB5 + 1, "application/pdf", FILE_SIZE_MESSAGE],
    ["an empty file", 0, "text/plain", FILE_SIZE_MESSAGE],
    ["an empty GIF: the size comes first", 0, "image/gif", FILE_SIZE_MESSAGE],
    ["an oversized Word file: the size comes first", MB5 + 1, "application/msword", FILE_SIZE_MESSAGE],
    ["a GIF", 10, "image/gif", FILE_TYPE_MESSAGE],
    ["a file of no reported type", 10, "", FILE_TYPE_MESSAGE],
    ["text with a charset", 10, "text/plain;charset=utf-8", FILE_TYPE_MESSAGE],
    ["an HTML page", 10, "text/html", FILE_TYPE_MESSAGE],
    ["an SVG picture", 10, "image/svg+xml", FILE_TYPE_MESSAGE],
  ])("%s", (_name, size, type, expected) => {
    expect(paperworkFileProblem({ size, type })).toBe(expected);
  });
});

describe("the list's figures and pages", () => {
  it.each([
    [1, 1],
    [1024, 1],
    [1025, 2],
    [MB5, 5120],
  ])("%i bytes show as %i KB", (bytes, kb) => expect(sizeInKb(bytes)).toBe(kb));

  it.each([
    // page, entries, loading → shown, previous disabled, next disabled
    [0, 0, false, { shown: false, previousDisabled: true, nextDisabled: true }],
    [0, 99, false, { shown: false, previousDisabled: true, nextDisabled: true }],
    [0, 100, false, { shown: true, previousDisabled: true, nextDisabled: false }],
    [0, 100, true, { shown: true, previousDisabled: true, nextDisabled: true }],
    [1, 0, false, { shown: true, previousDisabled: false, nextDisabled: true }],
    [1, 100, false, { shown: true, previousDisabled: false, nextDisabled: false }],
    [2, 3, true, { shown: true, previousDisabled: true, nextDisabled: true }],
  ])("page %i with %i entries (loading %s)", (page, entries, loading, view) => {
    expect(pagerView(page, entries, loading)).toEqual(view);
  });

  it.each([
    [0, 1, 0],
    [1, 1, 0],
    [3, 1, 2],
    [1, 2, 1],
    [0, 100, 0],
  ])("deleting on page %i holding %i entries shows page %i", (page, entries, next) => {
    expect(pageAfterDelete(page, entries)).toBe(next);
  });
});

it("reads a file whole into a Base64 data URL of its own type", async () => {
  const file = new File([new Uint8Array([0x25, 0x50, 0x44, 0x46, 0xff])], "w4.pdf", { type: "application/pdf" });
  await expect(readFileAsDataUrl(file)).resolves.toBe("data:application/pdf;base64,JVBERv8=");
});
