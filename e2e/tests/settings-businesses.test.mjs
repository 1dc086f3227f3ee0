// The businesses of the settings page as an administrator keeps them: a business created,
// edited, refused an edit (the typed values stay), activated, refused deletion while work
// is open, deleted and restored; the seeded business without open work deleted. One browser,
// one signed-in tab for the whole file.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, apiOk, injectFault } from "../support/service.mjs";

const NAME = "Blue Ridge Roofing";
const RENAMED = "Blue Ridge Roofing & Gutters";

describe("businesses in the settings page", () => {
  const browser = usePage({ fresh: "file", signIn: DEMO_OWNER });
  let page;
  before(async () => {
    ({ page } = browser);
    await page.goto("/app/settings#businesses");
    await page.getByRole("article", { name: "Summit Roofing Co.", exact: true }).waitFor();
  });

  const card = (name) => page.getByRole("article", { name, exact: true });
  const indicator = () => page.locator("#businesses").getByText("Active Workspace", { exact: true }).locator("..");
  const answerOf = (method, pattern) =>
    page.waitForResponse((response) => response.request().method() === method && pattern.test(new URL(response.url()).pathname));
  const storedBusiness = async (name) =>
    (await apiOk("GET", "/businesses", browser.token)).businesses.find((business) => business.name === name);

  it("creates a business, edits it, keeps the typed values of a refused edit, and activates it", async () => {
    await indicator().getByText("Summit Roofing Co.", { exact: true }).waitFor();

    await page.getByText("Create a new business", { exact: true }).click();
    const form = page.locator("form", { has: page.getByRole("button", { name: "Create business" }) });
    await form.getByLabel("Business Name").fill(`  ${NAME} `);
    await form.getByLabel("Hours Per Workday").fill("7.5");
    await form.getByLabel("Saturday").check();
    const created = answerOf("POST", /\/businesses$/);
    await form.getByRole("button", { name: "Create business" }).click();
    assert.equal((await created).status(), 201);
    await card(NAME).getByText("Work Days: Monday, Tuesday, Wednesday, Thursday, Friday, Saturday").waitFor();
    await card(NAME).getByText("Hours Per Workday: 7.5").waitFor();
    assert.equal(await form.getByLabel("Business Name").inputValue(), "", "a fresh form after the creation");
    const stored = await storedBusiness(NAME);
    assert.deepEqual(
      [stored.icon, stored.hours_per_workday, stored.work_days, stored.logo_url],
      ["BR", 7.5, [1, 2, 3, 4, 5, 6], null],
    );

    await card(NAME).getByRole("button", { name: "Edit business" }).click();
    await card(NAME).getByLabel("Business Name").fill(RENAMED);
    await card(NAME).getByLabel("Business Initials").fill("brg");
    assert.equal(await card(NAME).getByLabel("Business Initials").inputValue(), "BRG");
    const edited = answerOf("PATCH", /\/businesses\/\d+$/);
    await card(NAME).getByRole("button", { name: "Save business" }).click();
    assert.equal((await edited).status(), 200);
    await card(RENAMED).getByText("Click to activate").waitFor();
    assert.equal((await storedBusiness(RENAMED)).icon, "BRG");

    await injectFault({
      path: "/businesses/:id",
      method: "PATCH",
      mode: "respond",
      status: 409,
      body: { detail: "Someone else changed this business. Try again." },
    });
    await card(RENAMED).getByRole("button", { name: "Edit business" }).click();
    await card(RENAMED).getByLabel("Business Name").fill("Never Saved Roofing");
    await card(RENAMED).getByLabel("Hours Per Workday").fill("9.25");
    const refused = answerOf("PATCH", /\/businesses\/\d+$/);
    await card(RENAMED).getByRole("button", { name: "Save business" }).click();
    assert.equal((await refused).status(), 409);
    await card(RENAMED).getByRole("alert").filter({ hasText: "Someone else changed this business. Try again." }).waitFor();
    assert.equal(await card(RENAMED).getByLabel("Business Name").inputValue(), "Never Saved Roofing");
    assert.equal(await card(RENAMED).getByLabel("Hours Per Workday").inputValue(), "9.25");
    await page.getByText("Business settings could not be saved. Please try again.").waitFor();
    assert.equal((await storedBusiness(RENAMED)).hours_per_workday, 7.5, "nothing was stored");
    await card(RENAMED).getByRole("button", { name: "Cancel edit" }).click();
    await card(RENAMED).getByText("Hours Per Workday: 7.5").waitFor();

    const activated = answerOf("POST", /\/businesses\/\d+\/activate$/);
    await card(RENAMED).getByText("Click to activate").click();
    assert.equal((await activated).status(), 200);
    await card(RENAMED).getByText("Active workspace", { exact: true }).waitFor();
    await card("Summit Roofing Co.").getByText("Click to activate").waitFor();
    await indicator().getByText(RENAMED, { exact: true }).waitFor();
  });

  it("explains why a business with open work stays, then deletes and restores one", async () => {
    await card("Canyon Remodeling").getByRole("button", { name: "Delete business" }).click();
    let dialog = page.getByRole("dialog", { name: "Delete Canyon Remodeling?" });
    await dialog.getByRole("button", { name: "Delete Business" }).click();
    await dialog
      .getByRole("alert")
      .filter({ hasText: "Canyon Remodeling cannot be deleted while it has open records" })
      .waitFor();
    await dialog.getByRole("button", { name: "Cancel" }).click();
    await dialog.waitFor({ state: "detached" });

    await card(RENAMED).getByRole("button", { name: "Delete business" }).click();
    dialog = page.getByRole("dialog", { name: `Delete ${RENAMED}?` });
    const deleted = answerOf("DELETE", /\/businesses\/\d+$/);
    await dialog.getByRole("button", { name: "Delete Business" }).click();
    assert.equal((await deleted).status(), 204);
    await dialog.waitFor({ state: "detached" });
    await card(RENAMED).waitFor({ state: "detached" });
    await indicator().getByText(RENAMED, { exact: true }).waitFor({ state: "detached" });

    await page.getByRole("heading", { name: "Deleted Businesses" }).click();
    const restored = answerOf("POST", /\/businesses\/\d+\/restore$/);
    await page.getByRole("button", { name: `Restore ${RENAMED}` }).click();
    assert.equal((await restored).status(), 200);
    await page.getByText("No deleted businesses.").waitFor();
    await card(RENAMED).getByText("Click to activate").waitFor();
  });

  it("deletes the seeded business that has no open work", async () => {
    await card("Ridgeline Gutters").getByRole("button", { name: "Delete business" }).click();
    const dialog = page.getByRole("dialog", { name: "Delete Ridgeline Gutters?" });
    const deleted = answerOf("DELETE", /\/businesses\/\d+$/);
    await dialog.getByRole("button", { name: "Delete Business" }).click();
    assert.equal((await deleted).status(), 204);
    await card("Ridgeline Gutters").waitFor({ state: "detached" });
    assert.equal(await storedBusiness("Ridgeline Gutters"), undefined);
  });
});
