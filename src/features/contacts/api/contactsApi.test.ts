// @vitest-environment node
import { contactsPath } from "./contactsApi";

describe("contactsPath", () => {
  it.each([
    [{ search: "", contactType: "all", includeArchived: false }, "/contacts"],
    [{ search: "  tile ", contactType: "all", includeArchived: false }, "/contacts?search=tile"],
    [{ search: "   ", contactType: "vendor", includeArchived: false }, "/contacts?contact_type=vendor"],
    [{ search: "", contactType: "", includeArchived: true }, "/contacts?include_archived=true"],
    [
      { search: "Ñ & co", contactType: "government_agency", includeArchived: true },
      "/contacts?search=%C3%91+%26+co&contact_type=government_agency&include_archived=true",
    ],
  ])("%j asks for %s", (query, path) => {
    expect(contactsPath(query)).toBe(path);
  });
});
