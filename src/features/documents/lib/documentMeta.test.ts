import { folderLabelOf, formatDocumentMeta, isViewableMediaType } from "./documentMeta";
import { hasNextDocumentPage, needsLookAhead, previousDocumentOffset } from "./documentPaging";
import { safeFileName } from "./safeFileName";
import type { DocumentFolder } from "../api/documentsApi";

const folders: DocumentFolder[] = [{ id: 4, name: "Safety", document_count: 1, restricted: false, allowed_user_ids: null }];

describe("formatDocumentMeta", () => {
  it.each([
    [1, "1 bytes"],
    [1023, "1023 bytes"],
    [1024, "1 KB"],
    [1025, "2 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [1_100_000, "1.0 MB"],
    [1_153_434, "1.1 MB"],
    [5_242_880, "5.0 MB"],
  ])("shows %i bytes as %s", (size, shown) => {
    expect(formatDocumentMeta({ size_bytes: size }, "Safety")).toBe(`Safety · ${shown}`);
  });

  it.each([
    [null, "Unfiled"],
    [4, "Safety"],
    [9, "Folder"],
  ])("labels folder %s as %s", (folderId, label) => {
    expect(folderLabelOf({ folder_id: folderId }, folders)).toBe(label);
  });

  it("labels a filed document 'Folder' while the folder list is missing", () => {
    expect(folderLabelOf({ folder_id: 4 }, undefined)).toBe("Folder");
  });

  it.each([
    ["application/pdf", true],
    ["image/png", true],
    ["image/jpeg", true],
    ["text/plain", true],
    ["image/gif", false],
    ["text/html", false],
    ["", false],
  ])("%s is viewable: %s", (type, viewable) => expect(isViewableMediaType(type)).toBe(viewable));
});

describe("paging with look-ahead", () => {
  const rows = (count: number) => Array.from({ length: count }, (_, index) => index);
  it.each([
    [rows(100), rows(1), true, true],
    [rows(100), [], true, false],
    [rows(100), undefined, true, false],
    [rows(99), rows(5), false, false],
    [[], undefined, false, false],
    [undefined, undefined, false, false],
  ])("page %# fetches ahead %s and offers Next %s", (page, ahead, fetchesAhead, next) => {
    expect(needsLookAhead(page)).toBe(fetchesAhead);
    expect(hasNextDocumentPage(page, ahead)).toBe(next);
  });

  it.each([
    [0, 0],
    [100, 0],
    [300, 200],
    [50, 0],
  ])("goes back from %i to %i", (offset, previous) => expect(previousDocumentOffset(offset)).toBe(previous));
});

describe("safeFileName", () => {
  it.each([
    ["report.pdf", "report.pdf"],
    ["../../etc/passwd", "passwd"],
    ["C:\\Users\\x\\plan.png", "plan.png"],
    ["a..b...c.txt", "a.b.c.txt"],
    ["..", "document"],
    ["../..", "document"],
    ["  .hidden  ", "hidden"],
    ["tab\there\u0000\u001b.txt", "tabhere.txt"],
    ['what?<is>:this|*".txt', "whatisthis.txt"],
    ["", "document"],
    [null, "document"],
    ["folder/", "folder"],
    ["Bericht für Zoë.pdf", "Bericht für Zoë.pdf"],
  ])("reduces %j to %j", (name, expected) => expect(safeFileName(name)).toBe(expected));

  it("keeps at most 255 characters and uses the given fallback", () => {
    expect(safeFileName("x".repeat(300))).toHaveLength(255);
    expect(safeFileName("/", "plan.pdf")).toBe("plan.pdf");
  });
});
