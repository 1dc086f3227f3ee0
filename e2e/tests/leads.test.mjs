// A salesperson works the pipeline: creates a lead with a follow-up and a
// reminder, logs an activity that schedules an appointment, moves and then
// cancels it, picks the leads colour, converts the lead and lands on its
// project, archives, restores and deletes it, and opens a lead from a
// command-center link, again when the same link is followed a second time.
// Refused writes keep what was typed and say why.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { SERVICE_URL, apiSignIn, injectFault, setServiceClock } from "../support/service.mjs";

const NOW = "2026-12-13T17:00:00Z";

describe("leads page", () => {
  const browser = usePage({ now: NOW });
  let page;
  beforeEach(async () => {
    ({ page } = browser);
    await setServiceClock(NOW);
    await page.clock.setFixedTime(new Date(NOW));
  });

  async function openLeads(path = "/app/leads") {
    await browser.open(path);
    await page.getByRole("heading", { name: "Leads", exact: true }).waitFor();
  }

  const card = (name) => page.getByRole("article", { name, exact: true });
  const section = (name) => page.getByRole("region", { name, exact: true });
  const search = () => page.getByRole("searchbox", { name: "Search leads" });
  const api = async (method, path) => {
    const token = await apiSignIn();
    const response = await fetch(`${SERVICE_URL}/api/v1${path}`, { method, headers: { Authorization: `Bearer ${token}` } });
    return response.json();
  };

  it("creates a lead, logs and reschedules an appointment, converts, archives, restores and deletes it", async () => {
    await openLeads();
    await section("Active").getByRole("article").first().waitFor();

    // A refused create keeps the form and what was typed.
    await page.getByRole("button", { name: "New Lead" }).click();
    const form = page.getByRole("form", { name: "New lead" });
    await form.getByRole("textbox", { name: "Customer / contact" }).fill("Quinn Zephyr");
    await form.getByRole("textbox", { name: "Phone" }).fill("(720) 555-0199");
    await form.getByRole("combobox", { name: "Workspace" }).selectOption({ label: "Canyon Remodeling" });
    await form.getByLabel("Next Follow-Up").fill("2026-12-18");
    await form.getByLabel("Follow-Up Time (optional)").fill("09:30");
    await form.getByRole("combobox", { name: "Reminder" }).selectOption({ label: "1 hour before" });
    await form.getByRole("textbox", { name: "Project Name / Opportunity Name" }).fill("Attic conversion");
    await injectFault({
      path: "/leads",
      method: "POST",
      mode: "respond",
      status: 503,
      body: { detail: "Leads are read-only during maintenance." },
    });
    await form.getByRole("button", { name: "Save" }).click();
    await page.getByRole("alert").filter({ hasText: "Leads are read-only during maintenance." }).waitFor();
    assert.equal(await form.getByRole("textbox", { name: "Customer / contact" }).inputValue(), "Quinn Zephyr");
    await form.getByRole("button", { name: "Save" }).click();
    await form.waitFor({ state: "detached" });

    const created = (await api("GET", "/leads")).find((lead) => lead.customer_name === "Quinn Zephyr");
    assert.deepEqual(
      [
        created.business_id,
        created.next_follow_up_date,
        created.next_follow_up_time,
        created.calendar_reminder_minutes,
        created.phone,
      ],
      [3, "2026-12-18", "09:30", 60, "(720) 555-0199"],
    );

    // Log a meeting with an appointment; a refused save keeps the dialog and its values.
    await search().fill("zephyr");
    const quinn = card("Quinn Zephyr");
    await quinn.getByText("Next follow-up: December 18, 2026").waitFor();
    await quinn.getByRole("button", { name: "Log Activity" }).click();
    const dialog = page.getByRole("dialog", { name: "Log Activity — Quinn Zephyr" });
    await dialog.getByRole("combobox", { name: "Activity Type" }).selectOption({ label: "Meeting" });
    assert.equal(await dialog.getByRole("checkbox", { name: "Schedule this future activity" }).isChecked(), true);
    await dialog.getByRole("combobox", { name: "Outcome (optional)" }).selectOption({ label: "Appointment scheduled" });
    await dialog.getByRole("textbox", { name: "Notes (optional)" }).fill("Walk the attic with the owner.");
    await dialog.getByLabel("Scheduled Date").fill("2026-12-21");
    await dialog.getByLabel("Start Time (optional)").fill("10:00");
    await dialog.getByRole("button", { name: "Save Activity" }).click();
    await dialog
      .getByText("Choose both an appointment start and end time, or leave both blank for an all-day activity.")
      .waitFor();
    await dialog.getByLabel("End Time (optional)").fill("11:30");
    await dialog.getByText("Times use America/Phoenix.").waitFor();
    await dialog.getByRole("checkbox", { name: "Update Next Follow-Up" }).check();
    await dialog.getByRole("group", { name: "Set Next Follow-Up" }).getByRole("button", { name: "1 Week" }).click();
    await dialog.getByText("Next follow-up will be December 20, 2026.").waitFor();
    await dialog.getByRole("combobox", { name: "Status Change (optional)" }).selectOption({ label: "Waiting" });
    await injectFault({
      path: "/leads/:id/activities",
      method: "POST",
      mode: "respond",
      status: 500,
      body: { detail: "The activity log is busy." },
    });
    await dialog.getByRole("button", { name: "Save Activity" }).click();
    await dialog.getByText("The activity log is busy.").waitFor();
    assert.equal(await dialog.getByRole("textbox", { name: "Notes (optional)" }).inputValue(), "Walk the attic with the owner.");
    await dialog.getByRole("button", { name: "Save Activity" }).click();
    await dialog.waitFor({ state: "detached" });
    await page
      .getByRole("status")
      .filter({ hasText: "Activity saved. Scheduled item created. 1 Calendar Synchronization change pending." })
      .waitFor();

    // The card opened on its timeline: the follow-up, the meeting and the system entries.
    const timeline = quinn.getByRole("region", { name: "Activity Timeline" });
    await timeline.getByText("Lead follow-up reminder").waitFor();
    await timeline.getByText("Scheduled activity · scheduled").waitFor();
    await timeline.getByText("Walk the attic with the owner.").waitFor();
    await timeline.getByText("Follow-Up Updated").waitFor();
    await quinn.getByText("Waiting", { exact: true }).first().waitFor();

    // Move the appointment, then cancel it.
    await timeline.getByRole("button", { name: "Edit" }).click();
    const editor = page.getByRole("dialog", { name: "Edit Activity" });
    await editor.getByLabel("Scheduled Date").fill("2026-12-22");
    await editor.getByLabel("End Time (optional)").fill("09:00");
    await editor.getByRole("button", { name: "Save Activity" }).click();
    await editor.getByText("Scheduled end time must be after its start time.").waitFor();
    await editor.getByLabel("End Time (optional)").fill("12:00");
    await editor.getByRole("button", { name: "Save Activity" }).click();
    await editor.waitFor({ state: "detached" });
    await timeline.getByText("Activity saved. Scheduled item updated. 1 Calendar Synchronization change pending.").waitFor();
    await timeline.getByText(/December 22, 2026 · 10:00\sAM–12:00\sPM · America\/Phoenix/).waitFor();
    await timeline.getByRole("button", { name: "Edit" }).click();
    await editor.getByRole("button", { name: "Cancel Scheduled Activity" }).click();
    await editor.waitFor({ state: "detached" });
    await timeline.getByText("Activity saved. Scheduled item removed. 1 Calendar Synchronization cleanup pending.").waitFor();
    await timeline.getByText("Scheduled activity · cancelled").waitFor();
    assert.equal(await timeline.getByRole("button", { name: "Edit" }).count(), 0);

    // The leads colour: a refused save keeps the dialog open, then it is stored.
    await page.getByRole("button", { name: "Leads Color" }).click();
    const colorDialog = page.getByRole("dialog", { name: "Leads Color" });
    await colorDialog.getByLabel("Calendar Color").fill("#3366cc");
    await injectFault({
      path: "/settings/leads-color",
      method: "PUT",
      mode: "respond",
      status: 503,
      body: { detail: "Settings are being moved." },
    });
    await colorDialog.getByRole("button", { name: "Save" }).click();
    await colorDialog.getByText("Settings are being moved.").waitFor();
    await colorDialog.getByRole("button", { name: "Save" }).click();
    await colorDialog.waitFor({ state: "detached" });
    assert.deepEqual(await api("GET", "/settings/leads-color"), { color: "#3366cc" });

    // Convert: the projects page opens on the new project, and going back skips the leads page.
    await page.goto("/app");
    await page.goto("/app/leads");
    await search().fill("zephyr");
    await card("Quinn Zephyr").getByRole("button", { name: "Expand lead Quinn Zephyr" }).click();
    await card("Quinn Zephyr").getByRole("button", { name: "Convert to Project" }).click();
    await page.waitForURL(/\/app\/projects\?projectId=\d+$/);
    const projectId = Number(new URL(page.url()).searchParams.get("projectId"));
    assert.equal((await api("GET", "/leads")).find((lead) => lead.id === created.id).converted_project_id, projectId);
    await page.goBack();
    await page.waitForURL((url) => url.pathname === "/app");

    // Archive after the question; restore; delete after the question.
    await page.goto("/app/leads");
    await search().fill("zephyr");
    await card("Quinn Zephyr").getByRole("button", { name: "Expand lead Quinn Zephyr" }).click();
    await card("Quinn Zephyr").getByRole("button", { name: "Archive Lead" }).click();
    const archive = page.getByRole("alertdialog", { name: "Archive lead Quinn Zephyr?" });
    await page.keyboard.press("Escape");
    await archive.getByRole("button", { name: "Archive Lead" }).click();
    await archive.waitFor({ state: "detached" });
    await page.getByText("Lead archived. Linked calendar items are queued for cleanup.").waitFor();
    await section("Active").getByText("No active leads match your search").waitFor();
    await section("Archived")
      .getByRole("button", { name: /^Archived/ })
      .click();
    const archived = section("Archived").getByRole("article", { name: "Quinn Zephyr" });
    assert.equal(await archived.getByRole("button", { name: "Log Activity" }).count(), 0);
    await archived.getByRole("button", { name: "Restore Lead" }).click();
    await section("Active").getByRole("article", { name: "Quinn Zephyr" }).waitFor();

    await section("Active").getByRole("button", { name: "Delete lead Quinn Zephyr" }).click();
    const question = page.getByRole("alertdialog", { name: "Delete lead Quinn Zephyr?" });
    await question.getByText("The converted Project and Customer are preserved.").waitFor();
    await injectFault({
      path: "/leads/:id",
      method: "DELETE",
      mode: "respond",
      status: 409,
      body: { detail: "The lead is locked by an export." },
    });
    await question.getByRole("button", { name: "Delete Lead" }).click();
    await question.getByText("The lead is locked by an export.").waitFor();
    await question.getByRole("button", { name: "Delete Lead" }).click();
    await question.waitFor({ state: "detached" });
    await card("Quinn Zephyr").waitFor({ state: "detached" });
    assert.ok(!(await api("GET", "/leads")).some((lead) => lead.id === created.id));
    assert.deepEqual(browser.pageErrors, []);
  });

  it("opens a lead from a command-center link in its editor and keeps only leadId in the address", async () => {
    const items = await api("GET", "/command-center/items?all_businesses=true");
    const leads = await api("GET", "/leads");
    const item = items.find((entry) => entry.source_type === "lead" && !entry.is_completed);
    const lead = leads.find((entry) => entry.id === item.source_id);
    const archivedLead = leads.find((entry) => entry.archived_at !== null);

    await openLeads(`/app/leads?leadId=${lead.id}&edit=1`);
    const editor = page.getByRole("form", { name: `Edit lead ${lead.customer_name}` });
    assert.equal(await editor.getByRole("textbox", { name: "Customer / contact" }).inputValue(), lead.customer_name);
    await page.waitForURL((url) => url.search === `?leadId=${lead.id}`);
    await editor.getByRole("textbox", { name: "Notes" }).fill("Prefers texts after 5 pm.");
    await editor.getByRole("button", { name: "Save" }).click();
    await editor.waitFor({ state: "detached" });
    assert.equal((await api("GET", "/leads")).find((entry) => entry.id === lead.id).notes, "Prefers texts after 5 pm.");

    // The same link followed again while the page is open (a history entry handed to the router, as
    // the desktop shell does) opens the editor again and drops `edit` again.
    await page.evaluate((target) => {
      history.pushState(null, "", target);
      dispatchEvent(new PopStateEvent("popstate"));
    }, `/app/leads?leadId=${lead.id}&edit=1`);
    await editor.getByRole("textbox", { name: "Notes" }).waitFor();
    await page.waitForURL((url) => url.search === `?leadId=${lead.id}`);
    await editor.getByRole("button", { name: "Cancel lead editing" }).click();
    await editor.waitFor({ state: "detached" });

    // An archived lead opens inside the expanded Archived section.
    await page.goto(`/app/leads?leadId=${archivedLead.id}&edit=1`);
    await section("Archived")
      .getByRole("form", { name: `Edit lead ${archivedLead.customer_name}` })
      .waitFor();
    // leadId alone does nothing.
    await page.goto(`/app/leads?leadId=${lead.id}`);
    await section("Active").getByRole("article").first().waitFor();
    assert.equal(await page.getByRole("form").count(), 0);
    assert.deepEqual(browser.pageErrors, []);
  });
});
