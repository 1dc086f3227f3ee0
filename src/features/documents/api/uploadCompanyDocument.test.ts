import { json, routeKey } from "@/test/fakeApi";
import { FILE_READ_MESSAGE, FILE_SIZE_MESSAGE, FILE_TYPE_MESSAGE, uploadCompanyDocument } from "./uploadCompanyDocument";
import { MAX_DOCUMENT_BYTES } from "./documentsApi";

function recordRequests() {
  const sent: { key: string; body: Record<string, unknown> }[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    sent.push({ key: routeKey(input, init), body: JSON.parse(String(init.body)) });
    return json(201, {});
  });
  return sent;
}

/** A file that claims `size` bytes without holding them (the checks read only the size and type). */
function sizedFile(size: number, type: string, name = "plan.pdf") {
  const file = new File(["%PDF-"], name, { type });
  Object.defineProperty(file, "size", { value: size });
  return file;
}

afterEach(() => vi.restoreAllMocks());

describe("uploadCompanyDocument", () => {
  it.each([
    [0, "application/pdf", FILE_SIZE_MESSAGE],
    [MAX_DOCUMENT_BYTES + 1, "application/pdf", FILE_SIZE_MESSAGE],
    [0, "image/gif", FILE_SIZE_MESSAGE],
    [MAX_DOCUMENT_BYTES + 1, "", FILE_SIZE_MESSAGE],
    [10, "image/gif", FILE_TYPE_MESSAGE],
    [10, "", FILE_TYPE_MESSAGE],
    [10, "application/pdf; charset=x", FILE_TYPE_MESSAGE],
  ])("refuses %i bytes of %j before any request", async (size, type, message) => {
    const sent = recordRequests();
    await expect(uploadCompanyDocument(sizedFile(size, type), "Plan", null)).rejects.toThrow(message);
    expect(sent).toEqual([]);
  });

  it("accepts exactly 5 MB", async () => {
    const sent = recordRequests();
    await uploadCompanyDocument(sizedFile(MAX_DOCUMENT_BYTES, "application/pdf"), "Plan", null);
    expect(sent).toHaveLength(1);
  });

  it("sends the title, the file's own name and its data URL, with folder_id only for a folder", async () => {
    const sent = recordRequests();
    const file = new File(["héllo"], "notes.txt", { type: "text/plain" });
    await uploadCompanyDocument(file, "Notes", null);
    await uploadCompanyDocument(file, "Notes", 7);
    const fileUrl = `data:text/plain;base64,${btoa(String.fromCharCode(...new TextEncoder().encode("héllo")))}`;
    expect(sent).toEqual([
      { key: "POST /documents", body: { title: "Notes", filename: "notes.txt", file_url: fileUrl } },
      { key: "POST /documents", body: { title: "Notes", filename: "notes.txt", file_url: fileUrl, folder_id: 7 } },
    ]);
    expect("folder_id" in sent[0].body).toBe(false);
  });

  it("fails with the read message when the file cannot be read", async () => {
    const sent = recordRequests();
    vi.spyOn(FileReader.prototype, "readAsDataURL").mockImplementation(function (this: FileReader) {
      this.onerror?.(new ProgressEvent("error") as ProgressEvent<FileReader>);
    });
    await expect(uploadCompanyDocument(new File(["x"], "a.txt", { type: "text/plain" }), "A", null)).rejects.toThrow(
      FILE_READ_MESSAGE,
    );
    expect(sent).toEqual([]);
  });

  it("rejects with the service's message when the request fails", async () => {
    vi.spyOn(window, "fetch").mockResolvedValue(json(413, { detail: "Choose a file between 1 byte and 5 MB." }));
    await expect(uploadCompanyDocument(new File(["x"], "a.txt", { type: "text/plain" }), "A", null)).rejects.toMatchObject({
      status: 413,
    });
  });
});
