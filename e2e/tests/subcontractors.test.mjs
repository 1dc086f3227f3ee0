// An owner keeps the subcontractor register as a user would: chooses a
// workspace, creates a subcontractor, saves details with a waiver, records a
// document and payments (an edit, one refused after a concurrent change, a
// deletion brought back with Undo), archives after a question (dismissed, then
// accepted), restores, deletes for good, and copies the issues for an AI assistant.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, callApi as api } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

describe("subcontractors page in a browser", () => {
  const browser = usePage({ permissions: ["clipboard-read", "clipboard-write"], apiSignIn: DEMO_OWNER });
  let page;
  let token;
  beforeEach(() => ({ page, apiToken: token } = browser));

  async function open() {
    await browser.open("/app/subcontractors");
    await page.getByRole("heading", { name: "Subcontractor Manager", level: 1 }).waitFor();
  }

  const heading = (name) => page.getByRole("heading", { name, level: 2, exact: true });
  const listButton = (name) => page.getByRole("button", { name: new RegExp(`^${name}`) });
  const findCreated = async (name) =>
    (await api("GET", "/subcontractors?include_archived=true", token)).json.find((entry) => entry.company_name === name);

  it("runs a subcontractor through its life with documents and payments", async () => {
    await open();
    const workspace = page.getByRole("combobox", { name: "Workspace" }).first();
    assert.equal(await workspace.inputValue(), "2", "opens on the primary business");
    await workspace.selectOption({ label: "Canyon Remodeling" });
    assert.equal(await page.evaluate(() => localStorage.getItem("project-velmora-subcontractor-workspace")), "3");

    await page.getByRole("button", { name: "New Subcontractor" }).click();
    const newForm = page.getByRole("form", { name: "New Subcontractor" });
    await newForm.getByLabel("Company Name").fill("  Stonework Test Co ");
    await newForm.getByLabel("Trade").selectOption({ label: "Concrete" });
    await newForm.getByRole("button", { name: "Create" }).click();
    await heading("Stonework Test Co").waitFor();
    const created = await findCreated("Stonework Test Co");
    assert.equal(created.business_id, 3);

    const details = page.getByRole("form", { name: "Details" });
    await details.getByLabel("Phone", { exact: true }).fill("555-0199");
    await details.getByLabel("License Expiration", { exact: true }).fill("2027-05-01");
    await details.getByLabel("License Expiration Waived / N/A").check();
    await details.getByLabel("GL Expires", { exact: true }).fill("2030-01-15");
    await details.getByRole("button", { name: "Save Details" }).click();
    await eventually(
      async () => (await api("GET", `/subcontractors/${created.id}`, token)).json.subcontractor,
      (entry) =>
        entry.phone === "555-0199" &&
        entry.license_waived === true &&
        entry.license_expiration === null &&
        entry.general_liability_expires === "2030-01-15",
      { message: "details saved with the waiver" },
    );
    await page.getByText("License: Waived / N/A").waitFor();
    await page.getByText("General Liability: Current").waitFor();

    const documentForm = page.getByRole("form", { name: "Add document" });
    await documentForm.getByLabel("Title").fill("COI 2026");
    await documentForm.getByLabel("Link / Source").fill("https://files.example/coi.pdf");
    await documentForm.getByRole("button", { name: "Add" }).click();
    await page.getByText("Certificate of Insurance · COI 2026").waitFor();

    const paymentForm = page.getByRole("form", { name: "Add payment" });
    await paymentForm.getByLabel("Amount").fill("1250.5");
    await paymentForm.getByLabel("Method").fill("Check");
    await paymentForm.getByLabel("Check #").fill("1001");
    await paymentForm.getByRole("button", { name: "Add" }).click();
    const payments = page.getByRole("list", { name: "Payments" });
    await payments.getByText(/\$1,250\.50 · Check 1001/).waitFor();
    await page.getByRole("region", { name: "Payment totals" }).getByText("$1,250.50").first().waitFor();

    // An edit in place.
    await payments.getByRole("button", { name: /^Edit payment from / }).click();
    let editor = page.getByRole("form", { name: /^Edit payment from / });
    await editor.getByLabel("Amount").fill("1300");
    await editor.getByRole("button", { name: "Save" }).click();
    await payments.getByText(/\$1,300\.00/).waitFor();

    // Someone else changes the payment while the editor is open: the save is refused with the service's words.
    await payments.getByRole("button", { name: /^Edit payment from / }).click();
    editor = page.getByRole("form", { name: /^Edit payment from / });
    const [stored] = (await api("GET", `/subcontractors/${created.id}`, token)).json.payments;
    const {
      project_name: _p,
      business_name: _b,
      id: _i,
      subcontractor_id: _s,
      business_id: _bi,
      created_at: _c,
      updated_at,
      ...fields
    } = stored;
    assert.equal(
      (
        await api("PATCH", `/subcontractors/records/payments/${stored.id}`, token, {
          ...fields,
          amount: 1500,
          expected_updated_at: updated_at,
        })
      ).status,
      200,
    );
    await editor.getByLabel("Amount").fill("1400");
    await editor.getByRole("button", { name: "Save" }).click();
    await editor
      .getByRole("alert")
      .getByText(/changed by someone else/)
      .waitFor();
    await editor.getByRole("button", { name: "Cancel" }).click();
    await payments.getByText(/\$1,500\.00/).waitFor();
    await payments.getByRole("button", { name: /^Edit payment from / }).click();
    editor = page.getByRole("form", { name: /^Edit payment from / });
    assert.equal(await editor.getByLabel("Amount").inputValue(), "1500");
    await editor.getByLabel("Amount").fill("1450");
    await editor.getByRole("button", { name: "Save" }).click();
    await payments.getByText(/\$1,450\.00/).waitFor();

    // Deleted without a question, brought back with Undo.
    await payments.getByRole("button", { name: /^Delete payment from / }).click();
    await page.getByText("No payments yet.").waitFor();
    await page.getByText("Payment deleted.").waitFor();
    await page.getByRole("button", { name: "Undo" }).click();
    await payments.getByText(/\$1,450\.00 · Check 1001/).waitFor();

    // Archive: dismissing the question sends nothing; accepting archives.
    const questions = [];
    page.once("dialog", (dialog) => {
      questions.push(dialog.message());
      void dialog.dismiss();
    });
    await page.getByRole("button", { name: "Archive", exact: true }).click();
    assert.deepEqual(questions, ["Archive Stonework Test Co? Payment, document, and project history will be preserved."]);
    assert.equal((await findCreated("Stonework Test Co")).is_archived, false);
    page.once("dialog", (dialog) => void dialog.accept());
    await page.getByRole("button", { name: "Archive", exact: true }).click();
    await eventually(
      async () => (await findCreated("Stonework Test Co")).archived_at,
      (value) => value !== null,
      { message: "archived" },
    );
    await listButton("Stonework Test Co").waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Archived", exact: true }).click();
    await listButton("Stonework Test Co").click();
    await heading("Stonework Test Co").waitFor();
    await page.getByRole("button", { name: "Restore" }).click();
    await page.getByRole("button", { name: "Active", exact: true, pressed: true }).waitFor();
    await heading("Stonework Test Co").waitFor();

    page.once("dialog", (dialog) => void dialog.accept());
    await page.getByRole("button", { name: "Archive", exact: true }).click();
    await listButton("Stonework Test Co").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Archived", exact: true }).click();
    await listButton("Stonework Test Co").click();
    page.once("dialog", (dialog) => {
      questions.push(dialog.message());
      void dialog.accept();
    });
    await page
      .getByRole("toolbar", { name: "Subcontractor actions" })
      .getByRole("button", { name: "Delete", exact: true })
      .click();
    await listButton("Stonework Test Co").waitFor({ state: "detached" });
    assert.equal(questions.at(-1), "Permanently delete Stonework Test Co? This cannot be undone.");
    assert.equal(await findCreated("Stonework Test Co"), undefined);
  });

  it("copies the compliance issues for an AI assistant", async () => {
    await open();
    await page.getByRole("button", { name: "Copy", exact: true }).click();
    await page.getByRole("button", { name: "Copy for AI" }).click();
    const copied = await eventually(
      () => page.evaluate(() => navigator.clipboard.readText()),
      (text) => text.startsWith("Subcontractor Compliance\n\n☐ "),
      { message: "the checklist on the clipboard" },
    );
    assert.match(copied, /\(Summit Roofing Co\.\) - /);
    assert.ok(copied.split("\n").length > 11, "every issue, not only the nine shown");
  });
});
