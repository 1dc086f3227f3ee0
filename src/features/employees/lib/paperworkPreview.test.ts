// @vitest-environment node
import { previewFile, previewKind } from "./paperworkPreview";

describe("paperwork previews", () => {
  it.each([
    ["text/plain", "text"],
    ["image/png", "image"],
    ["image/jpeg", "image"],
    ["image/svg+xml", "image"],
    ["application/pdf", "pdf"],
    ["text/html", "sandboxed"],
    ["application/xhtml+xml", "sandboxed"],
    ["", "sandboxed"],
  ])("shows %s as %s", (type, kind) => expect(previewKind(type)).toBe(kind));

  it.each([
    // stored type, type the answer carried, type the preview file gets
    ["application/pdf", "text/html", "application/pdf"],
    ["application/pdf", "application/pdf", "application/pdf"],
    ["image/png", "image/svg+xml", "image/png"],
    ["text/plain", "text/html", "text/plain"],
    ["image/svg+xml", "image/svg+xml", "application/octet-stream"],
    ["text/html", "text/html", "application/octet-stream"],
  ])("re-types a stored %s answered as %s as %s, bytes unchanged", async (stored, served, expected) => {
    const answer = new Blob(["<script>1</script>"], { type: served });
    const file = previewFile(answer, stored);
    expect(file.type).toBe(expected);
    expect(await file.text()).toBe("<script>1</script>");
  });
});
