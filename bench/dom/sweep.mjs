// Every page's weight as the business grows: with the stand-in grown to a
// contracting business's size (1×) and ten times it (10×), each page of the
// route table opened as the owner (the console's sections as the operator),
// and the detail views a user reaches from a list where they hold per-record
// children (a project, an employee, an equipment record with its logbooks, a
// lead, a member's authorized projects) or a choice of every record (the daily
// timesheets' employees, the project of a new estimate, a reservation or a
// form assignment). Once a page has settled (no API request for 1.5 s, no
// change of the document for 0.5 s), the DOM elements and the JS heap after a
// collection.
// A page whose drawing is bounded keeps its elements flat from 1× to 10×; a
// page that does not settle within the limit is reported as such.
//
// The business is grown as bench/support/businessGrowth.mjs says; and, on the
// equipment record opened, 300 inspections, repairs and parts each at 1×.
//
//   node bench/dom/sweep.mjs [--scales 1,10] [--pages /app/employees,/console] [--limit-s 120]
//
// A measurement, not a test.
import { consoleSectionPaths, routeTablePages } from "../../e2e/support/pageRoutes.mjs";
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import { growLogbooks } from "../../local-service/src/store/seed/equipmentLogbookEntries.mjs";
import { GROWN_CUSTOMER, growBusiness } from "../support/businessGrowth.mjs";
import {
  CHANGE_PROBE,
  DEMO_OWNER,
  benchNumber,
  benchNumbers,
  benchOption,
  control,
  runBench,
  signedInContext,
  withPageBench,
} from "../support/pageBench.mjs";

const SCALES = benchNumbers("scales", [1, 10]);
const LIMIT_MS = benchNumber("limit-s", 120) * 1000;
const ONLY = benchOption("pages", null)?.split(",") ?? null;
const OPERATOR = { email: "operator@velmora.test", password: DEMO_OWNER.password };
const LOGBOOK_ROWS = 300;

/** The equipment record named `name` gets the logbook rows of `scale` (the detail view reads them when opened). */
function growRecordLogbooks(store, name, scale) {
  const record = store.table("equipment").where((entry) => entry.customer_id === GROWN_CUSTOMER && entry.name === name)[0];
  if (!record) throw new Error(`No equipment record named ${name}`);
  const rows = LOGBOOK_ROWS * scale;
  growLogbooks(store, seedContext(store.now()), record, {
    entries: 0,
    upcoming: 0,
    inspections: rows,
    repairs: rows,
    parts: rows,
  });
}

/**
 * The detail views: after the list page has settled, `open(page, store, scale)` opens one record.
 * @type {{ name: string, path: string, open: (page: import("playwright-core").Page, store: any, scale: number) => Promise<void> }[]}
 */
const DETAILS = [
  {
    name: "a project",
    path: "/app/projects",
    open: (page) => page.locator('button[aria-label^="Open project "]:not([aria-label^="Open project task "])').first().click(),
  },
  {
    name: "an employee",
    path: "/app/employees",
    open: async (page) => {
      // The third employee of the windowed list: drawn as soon as the list opens.
      await page.getByRole("combobox", { name: "Employee" }).click();
      await page.getByRole("listbox", { name: "Employee" }).getByRole("option").nth(2).click();
    },
  },
  {
    name: "the daily timesheets",
    path: "/app/timesheets",
    // The owner opens on the master view; the daily view holds the choice of every employee.
    open: (page) => page.getByRole("group", { name: "Timesheet View" }).getByRole("button", { name: "Daily Timesheets" }).click(),
  },
  {
    name: "an equipment record",
    path: "/app/equipment",
    open: async (page, store, scale) => {
      const item = page
        .getByRole("region", { name: /^Equipment List/ })
        .getByRole("button")
        .first();
      const name = await item.evaluate((element) => element.querySelector("span.font-semibold")?.textContent ?? "");
      const record = store
        .table("equipment")
        .where((entry) => entry.customer_id === GROWN_CUSTOMER && name.trim() !== "" && entry.name === name.trim())[0];
      if (record) growRecordLogbooks(store, record.name, scale);
      await item.click();
    },
  },
  {
    name: "a lead",
    path: "/app/leads",
    open: (page) => page.locator('button[aria-label^="Expand lead "]').first().click(),
  },
  {
    name: "a member's authorized projects",
    path: "/app/employees",
    open: async (page) => {
      await page.getByRole("combobox", { name: "Employee" }).click();
      await page.keyboard.type("Frankie Foreman");
      await page.keyboard.press("Enter");
      const card = page.getByRole("article");
      await card.getByRole("heading", { name: "Frankie Foreman" }).waitFor();
      await card.getByText("Authorized Projects").click();
      await card.getByRole("button", { name: "Save Projects" }).waitFor({ timeout: 120_000 });
    },
  },
  // The choices of every project of a business, opened as a user opens them.
  {
    name: "a new estimate's project choice",
    path: "/app/finance",
    open: async (page) => {
      await page.getByRole("button", { name: "New Estimate" }).click();
      await page.getByRole("combobox", { name: "Project (optional)" }).click();
    },
  },
  {
    name: "a reservation's project choice",
    path: "/app/equipment",
    open: async (page) => {
      await page
        .getByRole("region", { name: /^Equipment List/ })
        .getByRole("button")
        .first()
        .click();
      await page.getByRole("toolbar", { name: "Equipment actions" }).getByRole("button", { name: "Reserve Equipment" }).click();
      await page.getByRole("dialog").getByRole("combobox", { name: "Project", exact: true }).click();
    },
  },
  {
    name: "a form assignment's project choice",
    path: "/app/forms",
    open: async (page) => {
      await page.getByRole("button", { name: "Assign Form" }).click();
      await page.getByRole("dialog", { name: "Assign Form" }).getByRole("combobox", { name: "Assignment Project" }).click();
    },
  },
];

async function token(origin, account) {
  return (await control(origin, "POST", "/api/v1/auth/login", account)).access_token;
}

/**
 * Waits until no API request is open or has been sent for 1.5 s and the document has not changed for 0.5 s; false
 * past the limit (a page still waiting for a long read has not settled).
 */
async function settle(page, sent, deadline) {
  for (;;) {
    if (performance.now() > deadline) return false;
    const count = sent.count;
    await page.waitForTimeout(1500);
    if (count !== sent.count || sent.open > 0) continue;
    const quiet = await page.evaluate(() => performance.now() - window.__changedAt >= 500);
    if (quiet) return true;
  }
}

/** Elements and the heap (MiB, after a collection) of the page now. */
async function weigh(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("HeapProfiler.collectGarbage");
  const { usedSize } = await session.send("Runtime.getHeapUsage");
  await session.detach();
  const elements = await page.evaluate(() => document.getElementsByTagName("*").length);
  return { elements, heap: usedSize / 2 ** 20 };
}

/**
 * Opens `path` (then, with `detail`, one of its records) in a fresh context; its weight, or why it has none.
 * @param {import("playwright-core").Browser} browser
 * @param {string} origin
 * @param {string} signedIn
 * @param {{ path: string, detail?: (typeof DETAILS)[number], store: any, scale: number }} target
 */
async function measurePage(browser, origin, signedIn, { path, detail, store, scale }) {
  const context = await signedInContext(browser, origin, signedIn, { probes: [[CHANGE_PROBE, false]] });
  const page = await context.newPage();
  const sent = { count: 0, open: 0, refused: /** @type {string[]} */ ([]) };
  const isApi = (/** @type {import("playwright-core").Request} */ request) =>
    new URL(request.url()).pathname.startsWith("/api/v1/");
  page.on("request", (request) => {
    if (!isApi(request)) return;
    sent.count += 1;
    sent.open += 1;
  });
  const closed = (/** @type {import("playwright-core").Request} */ request) => {
    if (isApi(request)) sent.open -= 1;
  };
  page.on("requestfinished", closed);
  page.on("response", (response) => {
    if (isApi(response.request()) && response.status() >= 400)
      sent.refused.push(`${response.status()} ${new URL(response.url()).pathname}`);
  });
  page.on("requestfailed", closed);
  const deadline = performance.now() + LIMIT_MS;
  try {
    await page.goto(path, { timeout: LIMIT_MS });
    if (!(await settle(page, sent, deadline))) return { failed: "did not settle" };
    if (detail) {
      await detail.open(page, store, scale);
      if (!(await settle(page, sent, deadline))) return { failed: "detail did not settle" };
    }
    if (new URL(page.url()).pathname !== path) return { failed: `landed on ${new URL(page.url()).pathname}` };
    // A refused read can leave an error state that weighs little: the line says so.
    const refused = sent.refused.length > 0 ? `, refused: ${sent.refused.slice(0, 2).join(", ")}` : "";
    return { ...(await weigh(page)), refused };
  } catch (error) {
    return { failed: String(error.message).split("\n")[0].slice(0, 60) };
  } finally {
    await context.close();
  }
}

const cell = (result, key, digits = 0) => (result?.failed ? "—" : result[key].toFixed(digits));

function printTable(rows) {
  const scaleHead = SCALES.map((scale) => `elements ${scale}×`.padStart(12)).join(" | ");
  const heapHead = SCALES.map((scale) => `heap ${scale}× MiB`.padStart(14)).join(" | ");
  console.log(`\n${"page".padEnd(46)} | ${scaleHead} | ${heapHead} | growth`);
  for (const { label, results } of rows) {
    const first = results[SCALES[0]];
    const last = results[SCALES.at(-1)];
    const growth = first?.failed || last?.failed ? "—" : `${(last.elements / first.elements).toFixed(2)}×`;
    const notes = SCALES.filter((scale) => results[scale]?.failed).map((scale) => `${scale}×: ${results[scale].failed}`);
    console.log(
      `${label.padEnd(46)} | ${SCALES.map((scale) => cell(results[scale], "elements").padStart(12)).join(" | ")} | ${SCALES.map((scale) => cell(results[scale], "heap", 1).padStart(14)).join(" | ")} | ${growth.padStart(6)}${notes.length ? `  (${notes.join("; ")})` : ""}`,
    );
  }
}

async function main() {
  const routes = routeTablePages();
  const targets = [
    ...routes.app.map((route) => ({ label: route.path, path: route.path, account: "owner" })),
    ...DETAILS.map((detail) => ({ label: `${detail.path}: ${detail.name}`, path: detail.path, detail, account: "owner" })),
    ...consoleSectionPaths().map((path) => ({ label: path, path, account: "operator" })),
  ].filter((target) => !ONLY || ONLY.includes(target.path));
  await withPageBench({ name: "dom-sweep", controls: true }, async ({ server, origin, browser }) => {
    const rows = targets.map((target) => ({ ...target, results: {} }));
    for (const scale of SCALES) {
      const started = performance.now();
      await growBusiness(origin, server.store, scale);
      const tokens = { owner: await token(origin, DEMO_OWNER), operator: await token(origin, OPERATOR) };
      console.log(`\n${scale}×: grown in ${((performance.now() - started) / 1000).toFixed(0)} s`);
      for (const row of rows) {
        const opened = performance.now();
        row.results[scale] = await measurePage(browser, origin, tokens[row.account], { ...row, store: server.store, scale });
        const result = row.results[scale];
        console.log(
          `  ${row.label}: ${result.failed ?? `${result.elements} elements, heap ${result.heap.toFixed(1)} MiB${result.refused}`} (${((performance.now() - opened) / 1000).toFixed(0)} s)`,
        );
      }
    }
    printTable(rows);
  });
}

runBench(main);
