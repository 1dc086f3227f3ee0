// An owner keeps the supplier price library as a user would: opens Finances,
// moves between the tabs, adds a supplier, imports a price file with a column
// mapping change and a second preview before the reviewed apply, protects a
// manual price, searches it and reads the audit history; picking another
// business discards an open form. A member who reads finance sees no edit
// control, and a write forced past the interface is refused.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, callApi as api } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const READER = { email: "eli.employee@velmora.test", password: DEMO_OWNER.password };
const PRICE_FILE =
  "Item,Description,UOM,Price,Spec\nPL-1,Cedar board 1x6,each,7.25,CEDAR-1X6\nPL-2,Cedar post 4x4,each,19.5,cedar-4x4\n";

describe("finance workspace in a browser", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  async function open(account) {
    const pageToken = await browser.open("/app/finance", account);
    await page.getByRole("heading", { name: "Finances", level: 1 }).waitFor();
    await page.getByRole("navigation", { name: "Estimating workspace" }).waitFor();
    return pageToken;
  }

  const tool = async (name) => {
    await page.getByRole("button", { name: /^Tools/ }).click();
    await page.getByRole("menuitem", { name }).click();
  };
  const field = (name) => page.getByRole("textbox", { name, exact: true });
  const notice = (text) => page.getByRole("status").filter({ hasText: text });

  it("keeps suppliers and their prices, imports a reviewed price file and reads the history", async () => {
    await open(DEMO_OWNER);
    for (const tab of ["Invoices", "Payments", "Estimates"]) {
      await page.getByRole("button", { name: tab, exact: true }).click();
      await page.getByRole("heading", { name: tab, level: 2 }).waitFor();
    }

    await tool("Supplier Library");
    await page.getByText("Add Or Edit Supplier").click();
    await field("Supplier name").fill("Pine Lumber");
    await field("Abbreviation").fill("PL");
    await page.getByRole("button", { name: "Add supplier" }).click();
    await notice("Supplier created.").waitFor();
    // The new supplier is chosen once the list has been read again.
    await page.getByRole("heading", { name: "Pine Lumber price list" }).waitFor();
    await page
      .getByRole("combobox", { name: "Supplier" })
      .locator("option:checked", { hasText: /Pine Lumber \(PL\)/ })
      .waitFor({ state: "attached" });

    await page.getByText("Import Supplier Prices").click();
    await page
      .getByLabel("Upload CSV / XLSX (5 MB maximum)")
      .setInputFiles({ name: "pine.csv", mimeType: "text/csv", buffer: Buffer.from(PRICE_FILE) });
    await page.getByText("pine.csv").waitFor();
    await page.getByRole("button", { name: "Preview import" }).click();
    await page.getByText("Add 2 · Update 0 · Preserve manual 0").waitFor();
    const apply = page.getByRole("button", { name: "Apply reviewed import" });
    await eventually(
      () => apply.isEnabled(),
      (enabled) => enabled === true,
      { message: "apply enabled after the preview" },
    );
    // The key column was not proposed: map it, which asks for a fresh preview.
    await page.getByRole("combobox", { name: "equivalence key" }).selectOption("Spec");
    await page.getByText("Mapping changed. Preview again.").waitFor();
    assert.equal(await apply.isEnabled(), false);
    await page.getByRole("button", { name: "Preview import" }).click();
    await page.getByText("Mapping changed. Preview again.").waitFor({ state: "detached" });
    await apply.click();
    await notice("Supplier prices imported. Existing estimate prices were preserved.").waitFor();
    await page.getByText("2 matching products. Showing the first 100.").waitFor();
    await page.getByRole("cell", { name: "CEDAR-1X6" }).waitFor();

    await page.getByText("Add Manual Product", { exact: true }).click();
    await field("sku").fill("PL-9");
    await field("description").fill("Cedar 2x4 rail");
    await field("unit").fill("each");
    await page.getByRole("spinbutton", { name: "unit price" }).fill("12.05");
    await page.getByRole("button", { name: "Save manual product" }).click();
    await notice("Manual product price saved and protected from imports.").waitFor();
    await field("Search materials, SKU or specification").fill("2X4");
    await page.getByText("1 matching products. Showing the first 100.").waitFor();
    await page.getByRole("cell", { name: /Manual · protected from imports/ }).waitFor();
    await page.getByRole("cell", { name: "$12.05" }).waitFor();

    await tool("Audit History");
    await page.getByRole("heading", { name: "Audit history" }).waitFor();
    await page.getByText("price import applied").first().waitFor();
    const unknown = page.locator("li").filter({ hasText: "ledger export" }).first();
    await unknown.getByText("Recorded details").click();
    assert.match(await unknown.locator("pre").innerText(), /"note": "<img src=x onerror=alert\(1\)>"/);
  });

  it("discards an open form when another business is picked", async () => {
    await open(DEMO_OWNER);
    await tool("Supplier Library");
    await page.getByText("Add Or Edit Supplier").click();
    await field("Supplier name").fill("Unsaved");
    await page.getByRole("combobox", { name: "Workspace" }).last().selectOption({ label: "Canyon Remodeling" });
    await page.getByRole("button", { name: "Estimates", exact: true, pressed: true }).waitFor();
    await tool("Supplier Library");
    assert.equal(await field("Supplier name").count(), 0);
  });

  it("shows a finance reader every list without edit controls and refuses a forced write", async () => {
    const token = await open(READER);
    await page.getByText("Read-only access. An administrator manages estimates and billing.").waitFor();
    await tool("Supplier Library");
    await page.getByText(/matching products\. Showing the first 100\./).waitFor();
    for (const name of ["Delete Supplier", "Edit", "Add supplier"])
      assert.equal(await page.getByRole("button", { name, exact: true }).count(), 0, name);
    assert.equal(await page.getByText("Import Supplier Prices").count(), 0);
    const refused = await api("POST", "/finance/businesses/2/suppliers", token, { name: "Forced", abbreviation: "F" });
    assert.equal(refused.status, 403);
  });
});
