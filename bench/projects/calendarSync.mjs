// Project calendar synchronization benchmark in Debian's Chromium with the
// built interface and the stand-in: how long "Sync Timeline Tasks" takes from
// the click to the status line, and how many requests the run sends, for a
// contract project of 200 dated timeline items into a Google calendar — the
// first run (every event created) and a run with nothing changed (every event
// written again, as the run does) — beside a 10-item project as the yardstick.
//
//   node bench/projects/calendarSync.mjs [--runs 3]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { benchOption, control, median, runBench, signedInContext, signIn, withPageBench } from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "3"));
const BUSINESS_ID = 2;
const CREW =
  "velmora-calendar:v1:" +
  encodeURIComponent(JSON.stringify({ provider: "google", id: "crew-schedule@group.calendar.google.test" }));

async function api(origin, token, method, route, body) {
  const response = await fetch(`${origin}/api/v1${route}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${route} answered ${response.status}`);
  return response.status === 204 ? null : response.json();
}

/** A contract project of `count` timeline items, every other one timed, and the business's destination set. */
async function seedProject(origin, token, count) {
  const project = await api(origin, token, "POST", "/field-notes/projects", {
    business_id: BUSINESS_ID,
    name: `Sync ${count}`,
    project_type: "contract",
  });
  for (let index = 0; index < count; index += 1) {
    const day = new Date(Date.UTC(2027, 0, 4) + index * 86_400_000).toISOString().slice(0, 10);
    await api(origin, token, "POST", "/field-notes", {
      business_id: BUSINESS_ID,
      project_id: project.id,
      project_name: project.name,
      category: "timeline",
      title: `Milestone ${index + 1}`,
      notes: index % 4 === 0 ? "Call the inspector the day before." : null,
      estimated_hours: null,
      actual_hours: null,
      item_date: day,
      item_time: index % 2 === 0 ? "09:30" : null,
    });
  }
  await api(origin, token, "PATCH", `/businesses/${BUSINESS_ID}`, {
    apple_calendar_id: CREW,
    apple_calendar_name: "Crew Schedule",
  });
  return project;
}

/** One click of the sync button: milliseconds to the status line and the API requests the page sent meanwhile. */
async function syncOnce(browser, origin, project) {
  const context = await signedInContext(browser, origin, await signIn(origin));
  const page = await context.newPage();
  await page.goto(`/app/projects?projectId=${project.id}`);
  await page.getByRole("heading", { name: project.name, level: 2, exact: true }).waitFor();
  await page.getByRole("button", { name: "Schedule", exact: true }).click();
  const panel = page.getByRole("region", { name: "Schedule" });
  const button = panel.getByRole("button", { name: "Sync Timeline Tasks" });
  await button.waitFor();
  await control(origin, "DELETE", "/__control/requests");
  const started = performance.now();
  await button.click();
  await panel
    .getByRole("status", { name: "Calendar status" })
    .getByText(/^Calendar synced /)
    .waitFor({ timeout: 120_000 });
  const elapsed = performance.now() - started;
  const requests = (await control(origin, "GET", "/__control/requests")).filter((entry) => entry.path.startsWith("/api/v1/"));
  await context.close();
  const kinds = { events: 0, links: 0, reads: 0 };
  for (const entry of requests) {
    if (entry.path.startsWith("/api/v1/calendar/synchronization/") && entry.method !== "GET") kinds.events += 1;
    else if (entry.method === "PATCH") kinds.links += 1;
    else kinds.reads += 1;
  }
  return { elapsed, total: requests.length, ...kinds };
}

async function measure(browser, origin, count) {
  const first = [];
  const again = [];
  for (let run = 0; run < RUNS; run += 1) {
    await control(origin, "POST", "/__control/reset");
    const project = await seedProject(origin, await signIn(origin), count);
    first.push(await syncOnce(browser, origin, project));
    again.push(await syncOnce(browser, origin, project));
  }
  const summary = (rows) => ({
    elapsed: median(rows.map((row) => row.elapsed)),
    max: Math.max(...rows.map((row) => row.elapsed)),
    ...rows[0],
  });
  return { count, first: summary(first), again: summary(again) };
}

async function main() {
  await withPageBench({ name: "project-calendar-sync", controls: true }, async ({ origin, browser }) => {
    const rows = [await measure(browser, origin, 10), await measure(browser, origin, 200)];
    console.log(`\nProject calendar sync, click to status line, median of ${RUNS} runs (max in brackets); requests of one run`);
    console.log("items | run                  | duration              | requests: total = event writes + link writes + reads");
    for (const row of rows) {
      for (const [label, result] of [
        ["first (all created)", row.first],
        ["again (no change)", row.again],
      ]) {
        console.log(
          `${String(row.count).padStart(5)} | ${label.padEnd(20)} | ${result.elapsed.toFixed(0).padStart(7)} ms (${result.max.toFixed(0)}) | ${result.total} = ${result.events} + ${result.links} + ${result.reads}`,
        );
      }
    }
  });
}

runBench(main);
