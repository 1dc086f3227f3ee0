// The master timesheet's Rate History as the rates grow, in Debian's Chromium
// against the stand-in: 1,000 more employees with a pay rate each (1×, about
// 1,050 rates with the seeded ones) and 5,000 with two each, a first rate and a
// raise (10×, about 10,050; the workforce control adds at most 5,000 workers),
// saved through the service's own rate endpoint. The owner opens the master
// timesheet and its Rates panel: the page's DOM elements, once settled, with
// the history collapsed, opened, and after one "Show more". A history drawn a
// page at a time keeps those figures flat as the rates grow.
//
//   node bench/timesheets/rateHistory.mjs [--crews 1000x1,5000x2] [--runs 3]
//   node bench/timesheets/rateHistory.mjs --port 8964 --builds before=DIR_A,after=DIR_B
//
// A measurement, not a test.
import {
  CHANGE_PROBE,
  benchNumber,
  benchOption,
  control,
  median,
  runBench,
  settledAt,
  signIn,
  signedInContext,
  withBenchBuilds,
} from "../support/pageBench.mjs";

// More employees × rates given to each.
const CREWS = benchOption("crews", "1000x1,5000x2")
  .split(",")
  .map((entry) => entry.split("x").map(Number));
const RUNS = benchNumber("runs", 3);
const BUSINESS_ID = 2;

async function api(origin, token, method, route, body) {
  const answer = await fetch(`${origin}/api/v1${route}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`${method} ${route} answered ${answer.status}: ${await answer.text()}`);
  return answer.json();
}

/** Grows the crew by `employees` and gives each worker without a rate `ratesEach`; the history's length. */
async function growRatedCrew(origin, employees, ratesEach) {
  await control(origin, "POST", "/__control/reset");
  await control(origin, "POST", "/api/v1/__test__/timekeeping/workforce", { employees, days: 1 });
  const token = await signIn(origin);
  const before = await api(origin, token, "GET", `/timekeeping/rates?business_id=${BUSINESS_ID}`);
  const rated = new Set(before.map((rate) => rate.user_id));
  const users = await api(origin, token, "GET", "/auth/users");
  const unrated = users.filter((user) => user.tenant_user_id !== null && !rated.has(user.tenant_user_id));
  for (let round = 0; round < ratesEach; round += 1) {
    for (const [index, user] of unrated.entries()) {
      await api(origin, token, "POST", `/timekeeping/rates?business_id=${BUSINESS_ID}`, {
        user_id: user.tenant_user_id,
        effective_on: `2026-0${round + 1}-01`,
        amount: String(20 + round + (index % 30)),
      });
    }
  }
  return { token, rates: before.length + unrated.length * ratesEach };
}

const elements = () => document.getElementsByTagName("*").length;

async function measure(browser, origin, token) {
  const context = await signedInContext(browser, origin, token, { probes: [[CHANGE_PROBE, false]] });
  try {
    const page = await context.newPage();
    await page.goto("/app/timesheets");
    await page.getByRole("button", { name: "Rates" }).click();
    const panel = page.getByRole("region", { name: "Pay & Workers’ Comp Rates" });
    const summary = panel.getByText("Rate History");
    await summary.waitFor({ timeout: 120_000 });
    await settledAt(page);
    const collapsed = await page.evaluate(elements);
    await summary.click();
    await panel.getByRole("listitem").first().waitFor();
    await settledAt(page);
    const opened = await page.evaluate(elements);
    const more = panel.getByRole("button", { name: /^Show more/ });
    let afterMore = opened;
    if (await more.count()) {
      await more.click();
      await page.waitForFunction((count) => document.getElementsByTagName("*").length > count, opened);
      await settledAt(page);
      afterMore = await page.evaluate(elements);
    }
    const lines = await panel.getByRole("listitem").count();
    return { collapsed, opened, afterMore, lines };
  } finally {
    await context.close();
  }
}

runBench(() =>
  withBenchBuilds({ name: "rate-history", port: 8964, controls: true }, async ({ origin, browser, takeTurns }) => {
    for (const [employees, ratesEach] of CREWS) {
      const { token, rates } = await growRatedCrew(origin, employees, ratesEach);
      const results = await takeTurns(RUNS, () => measure(browser, origin, token));
      console.log(
        `\n${employees} more employees with ${ratesEach} rate(s) each, ${rates} rates in the history; median of ${RUNS} runs`,
      );
      for (const [name, runs] of results) {
        const at = (key) => median(runs.map((entry) => entry[key]));
        console.log(
          `${(name || "this build").padEnd(12)} DOM elements collapsed ${at("collapsed")}, opened ${at("opened")}, after one "Show more" ${at("afterMore")} (${at("lines")} lines drawn)`,
        );
      }
    }
  }),
);
