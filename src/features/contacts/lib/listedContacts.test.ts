// @vitest-environment node
import { makeContact } from "../testContacts";
import { listedContacts } from "./listedContacts";

const book = [
  makeContact(1, "Smith, John"),
  makeContact(2, "Ana María Sr"),
  makeContact(3, "Émile Zola"),
  makeContact(4, "Mary Jones", { archived_at: "2026-01-02T00:00:00Z" }),
  makeContact(5, "123 Plumbing"),
];
const names = (contacts: { name: string }[]) => contacts.map((contact) => contact.name);

describe("listedContacts", () => {
  it.each<[string | null, boolean, string[]]>([
    [null, false, ["Smith, John", "Ana María Sr", "Émile Zola", "123 Plumbing"]],
    ["J", false, ["Smith, John"]],
    ["M", false, ["Ana María Sr"]],
    ["E", false, ["Émile Zola"]],
    ["P", false, ["123 Plumbing"]],
    ["Q", false, []],
    ["M", true, ["Mary Jones"]],
    [null, true, ["Mary Jones"]],
  ])("letter %j, archived %j", (letter, archived, expected) => {
    expect(names(listedContacts(book, archived, letter))).toEqual(expected);
  });

  it("keeps answering right letter after letter, and follows a renamed contact", () => {
    for (const letter of ["S", "Z", "S", null, "A"]) listedContacts(book, false, letter);
    expect(names(listedContacts(book, false, "S"))).toEqual(["Smith, John"]);
    // A refetch brings the renamed record as a new object.
    const refetched = [{ ...book[0], name: "Kim Young" }, ...book.slice(1)];
    expect(names(listedContacts(refetched, false, "S"))).toEqual([]);
    expect(names(listedContacts(refetched, false, "Y"))).toEqual(["Kim Young"]);
  });
});
