import { dropUploadOutcome, parseDroppedDocumentId, resolveDropTarget, runDropUpload } from "./dropTargets";

describe("drop targets", () => {
  it.each([
    ["1", 1],
    ["42", 42],
    ["1000", 1000],
    ["007", null],
    ["0", null],
    ["-3", null],
    ["4.5", null],
    [" 4", null],
    ["", null],
    [null, null],
  ])("reads dropped document text %j as %j", (text, id) => expect(parseDroppedDocumentId(text)).toBe(id));

  it.each([
    ["unfiled", null],
    ["3", 3],
    ["9", undefined],
    ["03", undefined],
    ["folder", undefined],
    [null, undefined],
  ])("resolves target %j among folders 3 and 4 to %j", (value, target) => expect(resolveDropTarget(value, [3, 4])).toBe(target));

  it.each([
    [1, undefined, { status: "1 file uploaded.", error: "" }],
    [3, undefined, { status: "3 files uploaded.", error: "" }],
    [0, "Choose a PDF, text, PNG or JPEG file.", { status: "", error: "Choose a PDF, text, PNG or JPEG file." }],
    [1, "Upload failed.", { status: "", error: "Upload failed. 1 files were uploaded before this error." }],
  ])("closes a batch of %i stored with failure %j", (count, failure, outcome) =>
    expect(dropUploadOutcome(count, failure)).toEqual(outcome),
  );

  it.each([
    ["every file stored", [], ["a.pdf", "b.pdf", "c.pdf"], { status: "3 files uploaded.", error: "" }],
    [
      "the second refused: the third is never sent",
      ["b.pdf"],
      ["a.pdf", "b.pdf"],
      { status: "", error: "File type not allowed. 1 files were uploaded before this error." },
    ],
    ["the first refused", ["a.pdf"], ["a.pdf"], { status: "", error: "File type not allowed." }],
  ])("uploads a dropped batch one file after another: %s", async (_case, refused, sent, outcome) => {
    const files = ["a.pdf", "b.pdf", "c.pdf"].map((name) => new File(["x"], name));
    const tried: string[] = [];
    const upload = async (file: File) => {
      tried.push(file.name);
      if (refused.includes(file.name)) throw new Error("File type not allowed.");
    };
    expect(await runDropUpload(files, upload)).toEqual(outcome);
    expect(tried).toEqual(sent);
  });

  it.each([
    ["an error without text", new Error("")],
    ["a blank shell error", "  "],
    ["nothing at all", undefined],
  ])("names %s as a failed upload", async (_case, failure) => {
    expect(await runDropUpload([new File(["x"], "a.pdf")], () => Promise.reject(failure))).toEqual({
      status: "",
      error: "Upload failed.",
    });
  });
});
