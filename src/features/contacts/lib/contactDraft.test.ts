// @vitest-environment node
import { makeContact } from "../testContacts";
import { contactBody, contactDraftFromRecord, emptyContactDraft } from "./contactDraft";
import { choosePersonalWorkspace } from "./workspaceChoice";

const stored = makeContact(7, "Rosa Martinez", {
  contact_type: "supplier",
  email: "rosa@example.com",
  company: "Pine Supply",
  address: "14 Pine Street\nUnit 2",
  notes: "Prefers mornings",
  businesses: [
    { id: 3, name: "Canyon Remodeling", color: "#b5652b" },
    { id: 2, name: "Summit Roofing Co.", color: "#2f6f9f" },
  ],
});

describe("contact drafts and bodies", () => {
  it("fills the form from a record: null as empty text, business ids in their order", () => {
    expect(contactDraftFromRecord(stored)).toEqual({
      name: "Rosa Martinez",
      contact_type: "supplier",
      phone: "",
      email: "rosa@example.com",
      company: "Pine Supply",
      role: "",
      address: "14 Pine Street\nUnit 2",
      website: "",
      notes: "Prefers mornings",
      business_ids: [3, 2],
    });
  });

  it("trims every text and sends an empty optional field as null", () => {
    const body = contactBody({ ...emptyContactDraft(), name: "  Ann Lee ", email: "  ", notes: " a\nb ", business_ids: [2] });
    expect(body).toEqual({
      name: "Ann Lee",
      contact_type: "customer",
      phone: null,
      email: null,
      company: null,
      role: null,
      address: null,
      website: null,
      notes: "a\nb",
      business_ids: [2],
    });
  });

  it.each([
    ["blanks", " \t "],
    ["zero-width characters", "\u200B\u200C\u2060"],
    ["a right-to-left override", "\u202E"],
    ["isolates and a byte-order mark", "\u2066\u2069\uFEFF"],
  ])("never builds a body for a name of %s", (_, name) => {
    expect(contactBody({ ...emptyContactDraft(), name, company: "Acme" })).toBeNull();
  });

  it.each([
    [
      "with a personal business",
      [
        { id: 1, is_personal: true },
        { id: 2, is_personal: false },
      ],
      [1],
    ],
    ["without a personal business", [{ id: 2, is_personal: false }], []],
  ])("sends the personal workspace %s as that business's id or as no id", (_case, businesses, expected) => {
    const draft = { ...emptyContactDraft(), name: "Ann", business_ids: choosePersonalWorkspace(businesses) };
    expect(contactBody(draft)?.business_ids).toEqual(expected);
  });

  it("sends a stored personal contact back without links", () => {
    expect(contactBody(contactDraftFromRecord({ ...stored, businesses: [] }))?.business_ids).toEqual([]);
  });
});
