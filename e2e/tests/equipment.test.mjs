// A new user keeps the equipment register: creates a record with "N/A" boxes,
// leaves a changed form through the discard prompt and an unchanged one at
// once, quick-updates it, edits its details and inspection items, archives,
// finds and restores it, deletes an active record for good, finds the open
// sections again after a reload, logs an inspection and edits maintenance,
// takes a deleted part reference back with
// "Undo", and loses nothing when a create is refused; reserves a record after a
// date error and a refusal, sees the conflict flagged, deletes a reservation,
// and copies selected maintenance items for an AI assistant.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { eventually } from "../support/eventually.mjs";
import { SERVICE_URL, injectFault } from "../support/service.mjs";
import { openChoice } from "../support/windowedSelect.mjs";

describe("equipment page", () => {
  const browser = usePage({ permissions: ["clipboard-read", "clipboard-write"] });
  let page;
  beforeEach(() => ({ page } = browser));

  async function openEquipment() {
    await browser.open("/app/equipment");
    await page.getByRole("heading", { name: "Equipment Manager" }).waitFor();
    await page
      .getByRole("region", { name: /^Equipment List/ })
      .getByRole("button")
      .first()
      .waitFor();
  }

  const list = () => page.getByRole("region", { name: /^Equipment List/ });
  const listItem = (name) => list().getByRole("button", { name: new RegExp(`^${name}`) });
  const detailHeading = (name) => page.getByRole("heading", { level: 2, name, exact: true });
  const newForm = () => page.getByRole("form", { name: "New Equipment" });
  /** The writes the service received below /equipment, oldest first, as "METHOD path". */
  const writes = async () =>
    (await (await fetch(`${SERVICE_URL}/__control/requests`)).json())
      .filter((request) => request.path.startsWith("/api/v1/equipment") && request.method !== "GET")
      .map((request) => ({ call: `${request.method} ${request.path.replace("/api/v1", "")}`, body: request.body }));

  it("creates, quick-updates, edits, archives, restores and deletes equipment", async () => {
    await openEquipment();

    // An unchanged form leaves at once; a changed one asks first.
    await page.getByRole("button", { name: "New Equipment" }).click();
    await newForm().getByRole("button", { name: "Cancel" }).click();
    await newForm().waitFor({ state: "detached" });
    assert.equal(await page.getByRole("alertdialog").count(), 0);

    await page.getByRole("button", { name: "New Equipment" }).click();
    const form = newForm();
    await form.getByRole("textbox", { name: "Equipment name" }).fill("Yard Loader 7");
    await form.getByRole("button", { name: "Back to Equipment" }).click();
    const prompt = page.getByRole("alertdialog", { name: "Discard new equipment draft?" });
    await prompt.getByRole("button", { name: "Keep Editing" }).click();
    await prompt.waitFor({ state: "detached" });
    assert.equal(await form.getByRole("spinbutton", { name: "Hours / Miles" }).isDisabled(), true);
    await form.getByRole("checkbox", { name: "Battery Date N/A" }).check();
    await form.getByRole("combobox", { name: "Type" }).selectOption({ label: "Mini Excavator" });
    await form.getByRole("button", { name: "Create" }).click();
    await detailHeading("Yard Loader 7").waitFor();
    await page.getByText("Mini Excavator · No location · N/A").first().waitFor();
    const [created] = await writes();
    assert.equal(created.call, "POST /equipment");
    assert.deepEqual(
      [
        created.body.business_id,
        created.body.current_hours_miles,
        created.body.hours_miles_na,
        created.body.battery_date,
        created.body.battery_date_na,
      ],
      [2, null, true, null, true],
    );

    // Quick update.
    const quick = page.getByRole("form", { name: "Quick update" });
    await quick.getByRole("textbox", { name: "Location" }).fill("North lot");
    await quick.getByRole("combobox", { name: "Status" }).selectOption({ label: "Needs Attention" });
    await quick.getByRole("button", { name: "Save" }).click();
    await listItem("Yard Loader 7").getByText("Mini Excavator · North lot").waitFor();
    await listItem("Yard Loader 7").getByText("Needs Attention").waitFor();

    // Details and inspection items, reached through the actions bar.
    await page.getByRole("toolbar", { name: "Equipment actions" }).getByRole("button", { name: "Edit" }).click();
    const details = page.getByRole("form", { name: "Equipment details" });
    await details.getByRole("textbox", { name: "Make" }).fill("Kubota");
    await details.getByRole("checkbox", { name: "Grease" }).uncheck();
    assert.equal(
      await details.getByRole("textbox", { name: "Custom / Ordered Items" }).inputValue(),
      "Lights\nTires\nFluids\nBattery\nBelts\nHydraulic Hoses\nBrakes\nSafety Equipment",
    );
    const saved = page.waitForResponse(
      (response) => response.request().method() === "PATCH" && /\/equipment\/\d+$/.test(response.url()),
    );
    await details.getByRole("button", { name: "Save Details" }).click();
    assert.equal((await saved).status(), 200);
    const patched = (await writes()).filter((write) => write.call.startsWith("PATCH"));
    assert.equal(patched.at(-1).body.make, "Kubota");
    assert.equal(patched.at(-1).body.inspection_items.startsWith("Lights\n"), true);

    // Archive, find it under Archived, restore it.
    await page.getByRole("button", { name: "Archive", exact: true }).click();
    const archive = page.getByRole("alertdialog", { name: "Archive Yard Loader 7?" });
    await archive.getByRole("button", { name: "Archive Equipment" }).click();
    await archive.waitFor({ state: "detached" });
    await listItem("Yard Loader 7").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Archived", exact: true }).click();
    await listItem("Yard Loader 7").click();
    await detailHeading("Yard Loader 7").waitFor();
    await page.getByRole("button", { name: "Restore" }).click();
    await page.getByRole("button", { name: "Active", exact: true, pressed: true }).waitFor();
    await detailHeading("Yard Loader 7").waitFor();
    await page.getByRole("toolbar", { name: "Equipment actions" }).waitFor();

    // Permanent deletion of an active record: archived first, then removed.
    await page.getByRole("button", { name: "Permanently Delete" }).click();
    const removal = page.getByRole("alertdialog", { name: "Permanently delete Yard Loader 7?" });
    await removal
      .getByText("This active record will first be archived, then permanently removed with its related records.", {
        exact: false,
      })
      .waitFor();
    await removal.getByRole("button", { name: "Permanently Delete" }).click();
    await removal.waitFor({ state: "detached" });
    await listItem("Yard Loader 7").waitFor({ state: "detached" });
    const id = (await writes())[1].call.split("/")[2];
    assert.deepEqual(
      (await writes()).map((write) => write.call),
      [
        "POST /equipment",
        `PATCH /equipment/${id}/quick-update`,
        `PATCH /equipment/${id}`,
        `DELETE /equipment/${id}`,
        `POST /equipment/${id}/restore`,
        `DELETE /equipment/${id}`,
        `DELETE /equipment/${id}/permanent`,
      ],
    );
    assert.deepEqual(browser.pageErrors, []);
  });

  it("keeps open sections across a reload and a refused create filled in", async () => {
    await openEquipment();
    const parts = page.getByRole("button", { name: /^Parts Reference/ });
    await parts.click();
    assert.equal(await parts.getAttribute("aria-expanded"), "true");
    await page.reload();
    await page.getByRole("heading", { name: "Equipment Manager" }).waitFor();
    await page.getByRole("button", { name: /^Parts Reference/, expanded: true }).waitFor();
    await page
      .getByRole("button", { name: /^Details/, expanded: true })
      .first()
      .waitFor();

    // An inspection is logged with its ticked items; a maintenance record is added and edited.
    await listItem("Generator 7").click();
    await detailHeading("Generator 7").waitFor();
    const inspection = page.getByRole("form", { name: "Monthly inspection" });
    await inspection.getByRole("checkbox", { name: "Lights" }).check();
    await inspection.getByRole("checkbox", { name: "Grease" }).check();
    await inspection.getByRole("textbox", { name: "Repairs Needed" }).fill("Hose clamp loose");
    await inspection.getByRole("button", { name: "Save Inspection" }).click();
    await page
      .locator("#equipment-section-inspection")
      .getByRole("listitem")
      .filter({ hasText: "Out of Service · No location" })
      .waitFor();
    assert.equal(await inspection.getByRole("checkbox", { name: "Grease" }).isChecked(), false);
    await page.getByRole("button", { name: /^Maintenance History/ }).click();
    const addMaintenance = page.getByRole("form", { name: "Add maintenance record" });
    await addMaintenance.getByRole("textbox", { name: "Work Performed" }).fill("Drained tank");
    await addMaintenance.getByRole("spinbutton", { name: "Cost" }).fill("0");
    await addMaintenance.getByRole("button", { name: "Add" }).click();
    await page.getByRole("button", { name: "Edit maintenance record Drained tank" }).click();
    const editor = page.getByRole("form", { name: "Edit maintenance record Drained tank" });
    await editor.getByRole("textbox", { name: "Vendor" }).fill("Valley Equipment");
    await editor.getByRole("button", { name: "Save Changes" }).click();
    await editor.waitFor({ state: "detached" });
    await page.locator("#equipment-section-maintenance").getByText("Valley Equipment · $0.00").waitFor();
    const inspected = (await writes()).find((write) => write.call.endsWith("/inspections"));
    assert.deepEqual(
      [inspected.body.safety_items, inspected.body.greased, inspected.body.fluids_ok],
      ["Lights\nGrease", true, false],
    );

    // A planned item due by reading shows what the service computed from the record's reading (502).
    await page.getByRole("button", { name: /^Upcoming Maintenance/ }).click();
    const addUpcoming = page.getByRole("form", { name: "Add upcoming maintenance" });
    await addUpcoming.getByRole("textbox", { name: "Service Item" }).fill("Belt check");
    await addUpcoming.getByRole("spinbutton", { name: "Due At" }).fill("600");
    await addUpcoming.getByRole("button", { name: "Add" }).click();
    await page.locator("#equipment-section-upcoming").getByText("Due in 98 hours / miles").waitFor();

    // A part reference is added, deleted without a question and taken back from the undo bar.
    const addPart = page.getByRole("form", { name: "Add part reference" });
    await addPart.getByRole("textbox", { name: "Part", exact: true }).fill("Fuel filter");
    await addPart.getByRole("textbox", { name: "Vendor" }).fill("Valley Equipment");
    await addPart.getByRole("button", { name: "Add" }).click();
    const partsBody = page.locator("#equipment-section-parts");
    await partsBody.getByText("Fuel filter").waitFor();
    await partsBody.getByRole("listitem").filter({ hasText: "Fuel filter" }).getByRole("button", { name: "Delete" }).click();
    await partsBody.getByText("Fuel filter").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Undo" }).click();
    await partsBody.getByText("Fuel filter").waitFor();
    await partsBody.getByText("Valley Equipment").waitFor();

    await injectFault({
      path: "/equipment",
      method: "POST",
      mode: "respond",
      status: 409,
      body: { detail: "Equipment limit reached for this plan." },
    });
    await page.getByRole("button", { name: "New Equipment" }).click();
    await newForm().getByRole("textbox", { name: "Equipment name" }).fill("Spare Trailer");
    await newForm().getByRole("textbox", { name: "Location" }).fill("Back lot");
    await newForm().getByRole("button", { name: "Create" }).click();
    await page.getByRole("alert").getByText("Equipment limit reached for this plan.").waitFor();
    assert.equal(await newForm().getByRole("textbox", { name: "Equipment name" }).inputValue(), "Spare Trailer");
    assert.equal(await newForm().getByRole("textbox", { name: "Location" }).inputValue(), "Back lot");
    assert.deepEqual(browser.pageErrors, []);
  });

  it("reserves with a date error, a refusal and a conflict, deletes a reservation and copies maintenance items", async () => {
    await openEquipment();
    // The list draws only the entries near its scrolled view: scroll down until the record is drawn.
    await eventually(
      async () => {
        if ((await listItem("Truck 10").count()) > 0) return true;
        await list()
          .locator(".overflow-y-auto")
          .evaluate((scroller) => scroller.scrollBy(0, scroller.clientHeight / 2));
        return false;
      },
      Boolean,
      { message: "Truck 10 drawn in the list" },
    );
    await listItem("Truck 10").click();
    await detailHeading("Truck 10").waitFor();
    const panel = page.getByRole("region", { name: "Active & Upcoming Reservations" });
    // The seeded reservations: one running now, two that share a day.
    await panel.getByText("Active", { exact: true }).first().waitFor();
    await panel.getByText("Reservation conflict (1)").first().waitFor();
    const cards = panel.getByRole("listitem");
    const seeded = await cards.count();

    // A reservation left at once, then one with the dates the wrong way round.
    const actions = page.getByRole("toolbar", { name: "Equipment actions" });
    await actions.getByRole("button", { name: "Reserve Equipment" }).click();
    const dialog = page.getByRole("dialog", { name: "Reserve Truck 10" });
    await dialog.getByRole("button", { name: "Cancel" }).click();
    await dialog.waitFor({ state: "detached" });
    await actions.getByRole("button", { name: "Reserve Equipment" }).click();
    const today = await dialog.getByLabel("Start date").inputValue();
    const day = (offset) => {
      const date = new Date(`${today}T00:00:00Z`);
      date.setUTCDate(date.getUTCDate() + offset);
      return date.toISOString().slice(0, 10);
    };
    await dialog.getByLabel("End date").fill(day(-1));
    await dialog.getByRole("alert").getByText("End date must be on or after the start date.").waitFor();
    assert.equal(await dialog.getByRole("button", { name: "Reserve Equipment" }).isDisabled(), true);
    // Over the seeded pair, a day either way.
    await dialog.getByLabel("Start date").fill(day(9));
    await dialog.getByLabel("End date").fill(day(13));
    await dialog.getByRole("alert").waitFor({ state: "detached" });
    // The first project after "No project", once the projects have loaded.
    const projects = await openChoice(dialog, "Project");
    const firstProject = projects.getByRole("option").nth(1);
    await firstProject.waitFor();
    const projectName = (await firstProject.textContent()).trim();
    await firstProject.click();
    await projects.waitFor({ state: "detached" });
    assert.equal((await dialog.getByRole("combobox", { name: "Project" }).textContent()).trim(), projectName);
    await dialog.getByRole("textbox", { name: "Notes (optional)" }).fill("Second crew, east lot");
    await injectFault({
      path: "/calendar/equipment-reservations",
      method: "POST",
      mode: "respond",
      status: 409,
      body: { detail: "The equipment is locked for an audit." },
    });
    await dialog.getByRole("button", { name: "Reserve Equipment" }).click();
    await dialog.getByRole("alert").getByText("The equipment is locked for an audit.").waitFor();
    assert.equal(await dialog.getByRole("textbox", { name: "Notes (optional)" }).inputValue(), "Second crew, east lot");
    await dialog.getByRole("button", { name: "Reserve Equipment" }).click();
    await dialog.waitFor({ state: "detached" });
    const mine = cards.filter({ hasText: "Second crew, east lot" });
    await mine.getByText("Reservation conflict (2)").waitFor();
    await mine.getByText(projectName, { exact: true }).waitFor();
    await panel.getByText("Reservation conflict (2)").nth(2).waitFor();

    // Deleting it: the card leaves and the seeded pair is down to one conflict each again.
    await mine.getByRole("button", { name: `Delete reservation for ${projectName}` }).click();
    const removal = page.getByRole("alertdialog", { name: "Delete this equipment reservation?" });
    await removal.getByText(`The ${projectName} reservation from`, { exact: false }).waitFor();
    await removal.getByRole("button", { name: "Delete Reservation" }).click();
    await removal.waitFor({ state: "detached" });
    await mine.waitFor({ state: "detached" });
    await panel.getByText("Reservation conflict (2)").first().waitFor({ state: "detached" });
    assert.equal(await cards.count(), seeded);

    // Two open items selected and copied for an AI assistant, in list order.
    const upcomingHeader = page.getByRole("button", { name: /^Upcoming Maintenance/ });
    if ((await upcomingHeader.getAttribute("aria-expanded")) !== "true") await upcomingHeader.click();
    const upcoming = page.locator("#equipment-section-upcoming");
    await upcoming.getByRole("button", { name: "Selection Mode" }).click();
    await upcoming.getByRole("checkbox", { name: "Select Replace tracks" }).check();
    await upcoming.getByRole("checkbox", { name: "Select Annual DOT inspection" }).check();
    await upcoming.getByText("2 selected").waitFor();
    const listed = await upcoming
      .getByRole("checkbox")
      .evaluateAll((boxes) => boxes.map((box) => box.getAttribute("aria-label").slice("Select ".length)));
    const picked = listed.filter((name) => name === "Replace tracks" || name === "Annual DOT inspection");
    await upcoming.getByRole("button", { name: "Copy" }).click();
    await upcoming.getByRole("button", { name: "Copy for AI" }).click();
    const expected = ["Equipment Maintenance: Truck 10", "", ...picked.map((name) => `☐ ${name}`)].join("\n");
    await eventually(
      () => page.evaluate(() => navigator.clipboard.readText()),
      (text) => text === expected,
      { message: "the checklist on the clipboard" },
    );
    assert.deepEqual(browser.pageErrors, []);
  });
});
