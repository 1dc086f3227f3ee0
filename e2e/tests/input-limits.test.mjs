// Numbers no task can hold: the item form refuses them with a message and sends
// nothing, and a huge estimate already stored (placed past the validation through
// the stand-in's test route) neither freezes its project page nor turns a figure
// into Infinity; the dashboard tile and the intelligence page show one labor figure.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, apiOk as api, receivedRequests } from "../support/service.mjs";

/** Writes a project item's stored fields as given, past the service's validation. */
async function storeItemFields(id, fields) {
  const response = await fetch(`${API_BASE_URL}/__test__/field-notes/${id}`, {
    method: "PATCH",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ fields }),
  });
  assert.equal(response.status, 200, `storing fields answered ${response.status}`);
}

describe("hours a task cannot hold", () => {
  const browser = usePage({ signIn: DEMO_OWNER, apiSignIn: DEMO_OWNER });
  let page;
  let token;
  let project;
  beforeEach(async () => {
    ({ page, apiToken: token } = browser);
    const projects = await api("GET", "/field-notes/projects", token);
    project = projects.find((entry) => entry.business_id === 2 && entry.project_type === "service");
  });

  async function openProject() {
    await page.goto(`/app/projects?projectId=${project.id}`);
    await page.getByRole("heading", { name: project.name, level: 2, exact: true }).waitFor();
  }

  it("refuses estimated hours beyond 10,000 with a message and sends nothing", async () => {
    await openProject();
    await page.getByRole("button", { name: "Add Task" }).click();
    await page.getByRole("textbox", { name: "Project item title" }).fill("Frame addition");
    for (const hours of ["1e9", "1e308", "10000.5"]) {
      await page.getByRole("spinbutton", { name: "Estimated Hours" }).fill(hours);
      await page.getByRole("button", { name: "Add", exact: true }).click();
      await page.getByText("Estimated hours must be at most 10,000.").waitFor();
      assert.equal(await page.getByRole("textbox", { name: "Project item title" }).inputValue(), "Frame addition");
    }
    const creates = (await receivedRequests("/field-notes")).filter((request) => request.method === "POST");
    assert.deepEqual(creates, [], "no create reached the service");

    // Within the limit the same form saves.
    await page.getByRole("spinbutton", { name: "Estimated Hours" }).fill("10000");
    await page.getByRole("button", { name: "Add", exact: true }).click();
    await page.locator("[data-item-id]", { hasText: "Frame addition" }).first().waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });

  it("opens a project whose scheduled task stores 1e308 hours, and no figure reads Infinity or NaN", async () => {
    const items = await api("GET", "/field-notes", token);
    const task = items.find((item) => item.project_id === project.id && item.category === "project_tasks" && !item.is_completed);
    await storeItemFields(task.id, {
      estimated_hours: 1e308,
      scheduled_start: "2030-01-07",
      manual_start: null,
      scheduled_workday_allocations: null,
    });

    await openProject();
    const row = page.locator(`[data-item-id="${task.id}"]`);
    await row.waitFor();
    // The page still answers: a section opens and closes on a click.
    await page.getByRole("button", { name: "Expand section: Materials" }).click();
    await page.getByRole("button", { name: "Collapse section: Materials" }).waitFor({ timeout: 5000 });
    assert.doesNotMatch(await page.locator("main").innerText(), /Infinity|NaN/);

    await page.goto("/app/intelligence");
    const health = page.getByRole("region", { name: "Business Health", exact: true });
    await health.getByText("Estimated Labor Remaining").waitFor();
    assert.doesNotMatch(await page.locator("main").innerText(), /Infinity|NaN/);

    const summary = await api("GET", "/intelligence", token);
    const labor = summary.business_health.metrics.find((metric) => metric.label === "Estimated Labor Remaining");
    assert.match(labor.value, /^\d+(\.\d)? h$/);
    await page.goto("/app");
    await page
      .locator('[data-dashboard-grid] article[aria-label="Projects"] dl > div', { hasText: "Estimated Labor Remaining" })
      .locator("dd")
      .filter({ hasText: labor.value })
      .waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });
});
