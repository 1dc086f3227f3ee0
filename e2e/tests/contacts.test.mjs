// A new user keeps the address book: creates a contact for two businesses,
// finds it by search, type and letter, edits it, deletes it after the question
// and brings an archived contact back; blank names and refused writes lose nothing.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { SERVICE_URL, injectFault } from "../support/service.mjs";

describe("contacts page", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  /** Signs in after the reset (which forgets every token), in this tab only, and opens the page. */
  async function openContacts() {
    await browser.open("/app/contacts");
    await page.getByRole("heading", { name: "Contacts", exact: true }).waitFor();
    await page.getByRole("article").first().waitFor();
  }

  const newForm = () => page.getByRole("form", { name: "New contact" });
  const card = (name) => page.getByRole("article", { name, exact: true });
  const search = () => page.getByRole("searchbox", { name: "Search contacts" });
  /** The writes the service received on /contacts and below, oldest first. */
  const writes = async () => {
    const response = await fetch(`${SERVICE_URL}/__control/requests`);
    return (await response.json()).filter((request) => request.path.startsWith("/api/v1/contacts") && request.method !== "GET");
  };

  it("creates, finds, edits, deletes and restores contacts", async () => {
    await openContacts();
    const form = newForm();
    await form.getByRole("textbox", { name: "Name" }).fill("Quinn Zephyr");
    await form.getByRole("combobox", { name: "Contact type" }).selectOption({ label: "Subcontractor" });
    await form.getByRole("textbox", { name: "Company" }).fill("Zephyr Drywall");
    await form.getByRole("textbox", { name: "Email" }).fill("quinn@zephyr.example");
    const workspaces = form.getByRole("group", { name: "Contact Workspace" });
    await workspaces.getByRole("button", { name: "Summit Roofing Co." }).click();
    await workspaces.getByRole("button", { name: "Canyon Remodeling" }).click();
    assert.equal(await workspaces.getByRole("button", { name: "Personal" }).getAttribute("aria-pressed"), "false");
    await form.getByRole("button", { name: "Create Contact" }).click();
    await page.waitForFunction(() => {
      const name = /** @type {HTMLInputElement} */ (
        document.querySelector('form[aria-label="New contact"] input[aria-label="Name"]')
      );
      return name.value === "";
    });

    // The service searches: one card, linked to both businesses.
    await search().fill("zephyr");
    await card("Quinn Zephyr").getByText("Canyon Remodeling").waitFor();
    await card("Quinn Zephyr").getByText("Summit Roofing Co.").waitFor();
    assert.equal(await page.getByRole("article").count(), 1);
    assert.equal(await page.getByLabel("Workspace Links: 2").count(), 1);

    // Type: the contact stays for its own type and leaves for another.
    const types = page.getByRole("combobox", { name: "Filter by type" });
    await types.selectOption({ label: "Subcontractor" });
    await card("Quinn Zephyr").waitFor();
    await types.selectOption({ label: "Lead" });
    await page.getByText("No contacts found").waitFor();
    await types.selectOption({ label: "All types" });

    // Letter: Q (first name) and Z (last name) list it, A does not.
    await search().fill("");
    const letters = page.getByRole("group", { name: "Filter contacts by name" });
    await letters.getByRole("button", { name: "Names starting with Q" }).click();
    await card("Quinn Zephyr").waitFor();
    await letters.getByRole("button", { name: "Names starting with Z" }).click();
    await card("Quinn Zephyr").waitFor();
    await card("Émile Zola").waitFor();
    await letters.getByRole("button", { name: "Names starting with A" }).click();
    await card("Quinn Zephyr").waitFor({ state: "detached" });
    await letters.getByRole("button", { name: "Names starting with Z" }).click();

    // Edit in place.
    await card("Quinn Zephyr").getByRole("button", { name: "Edit contact" }).click();
    await card("Quinn Zephyr").getByRole("textbox", { name: "Company" }).fill("Zephyr Drywall & Paint");
    await card("Quinn Zephyr").getByRole("textbox", { name: "Notes" }).fill("Two crews.\nAsk for Lee.");
    await card("Quinn Zephyr").getByRole("button", { name: "Save contact" }).click();
    await card("Quinn Zephyr").getByText("Zephyr Drywall & Paint").waitFor();
    await card("Quinn Zephyr").getByRole("button", { name: "View contact detail" }).click();
    await card("Quinn Zephyr").getByText("quinn@zephyr.example").waitFor();

    // Delete after the question.
    await card("Quinn Zephyr").getByRole("button", { name: "Delete contact" }).click();
    const question = page.getByRole("alertdialog", { name: "Delete Quinn Zephyr?" });
    await question
      .getByText("This permanently removes the contact and its business links. This action cannot be undone.")
      .waitFor();
    await question.getByRole("button", { name: "Delete Contact" }).click();
    await question.waitFor({ state: "detached" });
    await card("Quinn Zephyr").waitFor({ state: "detached" });
    await search().fill("zephyr");
    await page.getByText("No contacts found").waitFor();

    // Restore from Archived.
    await search().fill("");
    await page.getByRole("button", { name: "Archived", exact: true }).click();
    assert.equal(await newForm().count(), 0);
    const archived = page.getByRole("article").first();
    await archived.waitFor();
    const name = await archived.getAttribute("aria-label");
    await archived.getByRole("button", { name: "Restore" }).click();
    await newForm().waitFor();
    assert.equal(await page.getByRole("button", { name: "Active", exact: true }).getAttribute("aria-pressed"), "true");
    await search().fill(name);
    await card(name).getByRole("button", { name: "Delete contact" }).waitFor();

    assert.deepEqual(
      (await writes()).map((request) => request.method),
      ["POST", "PATCH", "DELETE", "POST"],
    );
    assert.deepEqual(browser.pageErrors, []);
  });

  it("sends nothing for a blank name and keeps what the user had when a create or a delete is refused", async () => {
    await openContacts();
    const form = newForm();
    const create = form.getByRole("button", { name: "Create Contact" });
    // White space, zero-width characters and a right-to-left override all draw as nothing.
    for (const blank of ["    ", "\u200B\u200D\u2060", "\u202E\uFEFF"]) {
      await form.getByRole("textbox", { name: "Name" }).fill(blank);
      assert.equal(await create.isDisabled(), true, `a name of ${JSON.stringify(blank)} is blank`);
      await form.getByRole("textbox", { name: "Name" }).press("Enter");
    }
    assert.deepEqual(await writes(), []);

    await injectFault({
      path: "/contacts",
      method: "POST",
      mode: "respond",
      status: 500,
      body: { detail: "Contacts are read-only during maintenance." },
    });
    await form.getByRole("textbox", { name: "Name" }).fill("Nia Park");
    await form.getByRole("textbox", { name: "Phone" }).fill("303-555-0199");
    await create.click();
    await form.getByRole("alert").getByText("Contacts are read-only during maintenance.").waitFor();
    assert.equal(await form.getByRole("textbox", { name: "Name" }).inputValue(), "Nia Park");
    assert.equal(await form.getByRole("textbox", { name: "Phone" }).inputValue(), "303-555-0199");

    await injectFault({
      path: "/contacts/*",
      method: "DELETE",
      mode: "respond",
      status: 409,
      body: { detail: "This contact is on an open estimate." },
    });
    await search().fill("Ridgeview HOA");
    await card("Ridgeview HOA").getByRole("button", { name: "Delete contact" }).click();
    const question = page.getByRole("alertdialog", { name: "Delete Ridgeview HOA?" });
    await question.getByRole("button", { name: "Delete Contact" }).click();
    await question.getByRole("alert").getByText("This contact is on an open estimate.").waitFor();
    await question.getByRole("button", { name: "Cancel" }).click();
    await card("Ridgeview HOA").waitFor();
    await page.getByRole("alert").getByText("This contact is on an open estimate.").waitFor();
    assert.deepEqual(
      (await writes()).map((request) => request.method),
      ["POST", "DELETE"],
    );
    assert.deepEqual(browser.pageErrors, []);
  });
});
