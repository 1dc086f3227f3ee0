// Improvements benchmark: how long the administrators' list takes to draw after
// the service's answer, and how long "Select All" followed by "Copy for AI"
// takes, with the seeded list (the yardstick) and with 2,000 more improvements
// added through the stand-in's growth route. Measured in Debian's Chromium.
//
//   node bench/feedback/run.mjs [--grow 2000] [--runs 3]
//
// The answer's moment is when the page's fetch has the whole body; the draw ends
// with the frame after the last change of the page. The copy is timed in the
// page: the frame after the "Select All" press, plus the "Copy for AI" press up
// to the clipboard write (a stand-in clipboard that only notes the moment).
// A measurement, not a test.
import {
  ANSWER_PROBE,
  CHANGE_PROBE,
  benchOption,
  control,
  DEMO_OWNER,
  median,
  runBench,
  settledAt,
  signedInContext,
  withPageBench,
} from "../support/pageBench.mjs";

const GROW = Number(benchOption("grow", "2000"));
const RUNS = Number(benchOption("runs", "3"));
const DRAW_TARGET_MS = 300;
const COPY_TARGET_MS = 100;
const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };

async function measureOnce(browser, origin, grow) {
  await control(origin, "POST", "/__control/reset");
  if (grow > 0) await control(origin, "POST", "/api/v1/__test__/feedback/grow", { count: grow });
  const { access_token: token } = await control(origin, "POST", "/api/v1/auth/login", ADMIN);
  const shown = (await (await fetch(`${origin}/api/v1/feedback`, { headers: { Authorization: `Bearer ${token}` } })).json())
    .length;
  const context = await signedInContext(browser, origin, token, {
    probes: [
      [CHANGE_PROBE, true],
      [ANSWER_PROBE, String.raw`/api/v1/feedback(\?|$)`],
    ],
  });
  try {
    const page = await context.newPage();
    await page.goto("/app/feedback");
    // The list draws the cards the window can show; it is drawn once the first card stands in it.
    await page.waitForFunction(() => document.querySelector("[aria-label='Improvement list'] article") !== null, undefined, {
      timeout: 60_000,
    });
    const drawn = await settledAt(page);
    const draw = drawn - (await page.evaluate(() => window.__answeredAt));

    await page.getByRole("button", { name: "Selection Mode" }).click();
    await page.getByRole("button", { name: "Copy", exact: true }).click();
    const copy = await page.evaluate(async () => {
      let wroteAt = 0;
      Object.defineProperty(navigator, "clipboard", {
        configurable: true,
        value: { writeText: async () => void (wroteAt = performance.now()) },
      });
      const button = (name) => [...document.querySelectorAll("button")].find((element) => element.textContent.trim() === name);
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      const selectStart = performance.now();
      button("Select All").click();
      await frame();
      const selected = performance.now() - selectStart;
      const copyStart = performance.now();
      button("Copy for AI").click();
      while (wroteAt === 0) await new Promise((resolve) => setTimeout(resolve, 0));
      return { selected, copied: wroteAt - copyStart, total: selected + (wroteAt - copyStart) };
    });
    return { shown, draw, ...copy };
  } finally {
    await context.close();
  }
}

async function main() {
  await withPageBench({ name: "feedback", controls: true }, async ({ browser, origin }) => {
    console.log(`\nImprovements list, median of ${RUNS} runs; the seeded list is the yardstick for the grown one`);
    console.log("list      | shown | draw after answer | Select All frame | Copy for AI | select + copy");
    for (const grow of [0, GROW]) {
      const runs = [];
      for (let run = 0; run < RUNS; run += 1) runs.push(await measureOnce(browser, origin, grow));
      const ms = (key, width) => `${median(runs.map((entry) => entry[key])).toFixed(1)} ms`.padStart(width);
      console.log(
        `${(grow ? `+${grow}` : "seeded").padEnd(9)} | ${String(runs[0].shown).padStart(5)} | ${ms("draw", 17)} | ${ms("selected", 16)} | ${ms("copied", 11)} | ${ms("total", 13)}`,
      );
    }
    console.log(`targets with ${GROW} more: draw ≤ ${DRAW_TARGET_MS} ms, select + copy ≤ ${COPY_TARGET_MS} ms`);
  });
}

runBench(main);
