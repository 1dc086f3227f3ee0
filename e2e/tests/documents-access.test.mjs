// Company documents while the owner changes who may see a folder: an employee
// whose page is already open loses the folder and its documents without a
// reload, told that the access changed (not that a file was deleted), whether
// the change shows on View, on opening the folder, on coming back to the window
// or on coming back to the page.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_MEMBER, DEMO_OWNER, apiOk } from "../support/service.mjs";

describe("company documents as access changes", () => {
  const browser = usePage({ apiSignIn: DEMO_OWNER });
  let page;
  let owner;
  beforeEach(async () => {
    ({ page, apiToken: owner } = browser);
    const crew = (await apiOk("GET", "/auth/users", owner)).find((user) => user.email === DEMO_MEMBER.email);
    await apiOk("PUT", `/auth/users/${crew.id}/permissions`, owner, { overrides: { documents: true, documents_download: true } });
    await browser.open("/app/documents", DEMO_MEMBER);
    await page.getByRole("heading", { name: "Documents", level: 1 }).waitFor();
  });

  const folders = () => page.getByRole("navigation", { name: "Folders" });
  const folderEntry = (name) => folders().getByRole("button", { name, exact: true });
  const documentsList = () => page.getByRole("list", { name: "Documents" });
  const restrict = async (name) => {
    const folder = (await apiOk("GET", "/documents/folders", owner)).find((entry) => entry.name === name);
    await apiOk("PUT", `/documents/folders/${folder.id}/access`, owner, { allowed_user_ids: [] });
  };

  it("answers View of a document in a folder restricted meanwhile with the changed access, and drops it and its folder", async () => {
    await documentsList().getByText("Equipment manual", { exact: true }).waitFor();
    await folderEntry("Procedures").waitFor();
    await restrict("Procedures");

    await page.getByRole("button", { name: "View Equipment manual" }).click();
    const viewer = page.getByRole("dialog", { name: "Equipment manual" });
    await viewer.getByText("Your access to “Equipment manual” has changed, so it is no longer listed.").waitFor();
    assert.equal(await viewer.getByText("Document not found.").count(), 0, "not read as a deleted file");
    await viewer.getByRole("button", { name: "Close" }).click();
    await documentsList().getByText("Equipment manual", { exact: true }).waitFor({ state: "detached" });
    await folderEntry("Procedures").waitFor({ state: "detached" });
    await documentsList().getByText("Crew photo", { exact: true }).waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });

  it("leaves a folder restricted meanwhile for All Files, with the reason, on opening it and on coming back to the window", async () => {
    await folderEntry("Forms").waitFor();
    await restrict("Forms");
    await folderEntry("Forms").click();
    await page
      .getByRole("alert")
      .getByText("Your access to the folder “Forms” has changed, so it is no longer listed.")
      .waitFor();
    await page.getByRole("heading", { name: "All Files", level: 2 }).waitFor();
    await folderEntry("Forms").waitFor({ state: "detached" });

    await folderEntry("Safety").click();
    await documentsList().getByText("Site safety guide", { exact: true }).waitFor();
    await restrict("Safety");
    // The employee comes back to the window: the lists that depend on access are read again.
    await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
    await page
      .getByRole("alert")
      .getByText("Your access to the folder “Safety” has changed, so it is no longer listed.")
      .waitFor();
    await page.getByRole("heading", { name: "All Files", level: 2 }).waitFor();
    await folderEntry("Safety").waitFor({ state: "detached" });
    assert.equal(await documentsList().getByText("Site safety guide", { exact: true }).count(), 0);
  });

  it("shows the page without a folder restricted while the employee was on another page", async () => {
    await folderEntry("Procedures").waitFor();
    await page.getByRole("link", { name: "Projects" }).first().click();
    await page.waitForURL("**/app/projects");
    // The documents page stays drawn until the projects page's code has arrived: only once that
    // page shows has the employee really left the documents.
    await page.getByRole("heading", { name: "Projects", level: 1 }).waitFor();
    await restrict("Procedures");
    await page.goBack();
    await page.getByRole("heading", { name: "Documents", level: 1 }).waitFor();
    await documentsList().getByText("Crew photo", { exact: true }).waitFor();
    await folderEntry("Procedures").waitFor({ state: "detached" });
    assert.equal(await documentsList().getByText("Equipment manual", { exact: true }).count(), 0);
  });
});
