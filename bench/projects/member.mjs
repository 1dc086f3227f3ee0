// Member projects view benchmark in Debian's Chromium with the built interface
// and the stand-in: how long a member's project takes to draw after the last
// list answer, and how many task cards render again when the 15-second refresh
// brings unchanged lists (the yardstick: one changed task in between). The
// seeded project is the yardstick of the draw; the load is 2,000 more tasks on
// one of the member's projects (a test control of the stand-in).
//
//   node bench/projects/member.mjs [--runs 3]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import os from "node:os";
import {
  benchOption,
  CHANGE_PROBE,
  control,
  DEMO_OWNER,
  medianMaxCell,
  runBench,
  settledAt,
  signedInContext,
  withPageBench,
} from "../support/pageBench.mjs";
import { LIST_ANSWER_PROBE } from "./listAnswerProbe.mjs";

const RUNS = Number(benchOption("runs", "3"));
const MEMBER = { email: "crew@velmora.test", password: DEMO_OWNER.password };

// In the page, before React loads: a stand-in of the developer tools' hook that
// counts the task cards rendered in each commit (a render gives the card new
// hook state; a skipped card keeps it), while `__countRenders` is on.
const RENDER_COUNTER = () => {
  const seen = new WeakSet();
  window.__editorRenders = 0;
  window.__countRenders = false;
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    isDisabled: false,
    supportsFiber: true,
    renderers: new Map(),
    inject: () => 1,
    checkDCE() {},
    onScheduleFiberRoot() {},
    onCommitFiberUnmount() {},
    onPostCommitFiberRoot() {},
    onCommitFiberRoot(_id, root) {
      const stack = [root.current];
      while (stack.length) {
        const fiber = stack.pop();
        if (
          fiber.elementType?.displayName === "ProjectTaskProgressEditor" &&
          fiber.memoizedState &&
          !seen.has(fiber.memoizedState)
        ) {
          seen.add(fiber.memoizedState);
          if (window.__countRenders) window.__editorRenders += 1;
        }
        if (fiber.sibling) stack.push(fiber.sibling);
        if (fiber.child) stack.push(fiber.child);
      }
    },
  };
};

async function tokenOf(origin, account) {
  return (await control(origin, "POST", "/api/v1/auth/login", account)).access_token;
}

async function api(origin, token, method, route, body) {
  const response = await fetch(`${origin}/api/v1${route}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return response.status === 204 ? null : response.json();
}

/** Waits for the next refresh of the items list, then for the page to settle. */
async function nextRefresh(page) {
  const before = await page.evaluate(() => window.__answeredAt);
  await page.waitForFunction((at) => window.__answeredAt > at, before, { timeout: 30_000, polling: 200 });
  await settledAt(page);
}

async function measure(browser, origin, label, projectId) {
  const draws = [];
  const unchanged = [];
  const changed = [];
  const owner = await tokenOf(origin, DEMO_OWNER);
  for (let run = 0; run < RUNS; run += 1) {
    const context = await signedInContext(browser, origin, await tokenOf(origin, MEMBER), {
      probes: [RENDER_COUNTER, LIST_ANSWER_PROBE, [CHANGE_PROBE, true]],
    });
    const page = await context.newPage();
    await page.goto(`/app/projects?projectId=${projectId}`);
    await page
      .getByRole("combobox", { name: /^Status for / })
      .first()
      .waitFor();
    const drawnAt = await settledAt(page);
    draws.push(drawnAt - (await page.evaluate(() => window.__answeredAt)));

    await page.evaluate(() => ((window.__editorRenders = 0), (window.__countRenders = true)));
    await nextRefresh(page);
    unchanged.push(await page.evaluate(() => window.__editorRenders));

    const tasks = (await api(origin, owner, "GET", "/field-notes")).filter(
      (item) => item.project_id === projectId && item.category === "project_tasks",
    );
    const note = `Changed in run ${run + 1}`;
    await page.evaluate(() => (window.__editorRenders = 0));
    await api(origin, owner, "PATCH", `/field-notes/${tasks[0].id}`, { notes: note });
    // The refresh that brings the change (one already under way may not).
    await page.waitForFunction((text) => [...document.querySelectorAll("textarea")].some((area) => area.value === text), note, {
      timeout: 40_000,
      polling: 200,
    });
    await settledAt(page);
    changed.push(await page.evaluate(() => window.__editorRenders));
    await context.close();
  }
  return { label, draws, unchanged, changed };
}

async function main() {
  await withPageBench({ name: "member-projects", controls: true }, async ({ origin, browser }) => {
    await control(origin, "POST", "/__control/reset");
    const mine = (await api(origin, await tokenOf(origin, MEMBER), "GET", "/field-notes/projects")).filter(
      (project) => project.business_id === 2,
    );
    const open = mine.filter((project) => project.status !== "completed");
    await control(origin, "POST", `/api/v1/__test__/projects/${open[1].id}/section-load`, {
      category: "project_tasks",
      items: 2000,
    });
    const loadBefore = os.loadavg();
    const rows = [
      await measure(browser, origin, "seeded project", open[0].id),
      await measure(browser, origin, "2,000 more tasks", open[1].id),
    ];
    const loadAfter = os.loadavg();
    console.log(`\nMember projects view, ${RUNS} runs: median (max in brackets); task cards rendered again per refresh`);
    console.log("data              | draw after answers       | refresh, unchanged lists | refresh, one task changed");
    for (const row of rows) {
      console.log(
        `${row.label.padEnd(17)} | ${medianMaxCell(row.draws).padEnd(24)} | ${row.unchanged.join(", ").padEnd(24)} | ${row.changed.join(", ")}`,
      );
    }
    console.log("targets with the load: draw ≤ 300 ms; an unchanged refresh renders no task card");
    console.log(
      `machine load (1/5/15 min) before ${loadBefore.map((value) => value.toFixed(2)).join(" ")}, after ${loadAfter.map((value) => value.toFixed(2)).join(" ")} on ${os.cpus().length} cores`,
    );
  });
}

runBench(main);
