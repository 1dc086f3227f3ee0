import { dropUploadOutcome, parseDroppedDocumentId, resolveDropTarget } from "./dropTargets";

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
  ])("closes a batch of %i stored with failure %j", (count, failure, outcome) => expect(dropUploadOutcome(count, failure)).toEqual(outcome));
});
