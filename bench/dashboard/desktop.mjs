// Dashboard benchmark in the desktop shell (the real executable under Xvfb
// through WebKitWebDriver), the counterpart of run.mjs in Chromium: after the
// native sign-in the page is loaded afresh at /app, and the time from that
// navigation until every visible widget shows its figures is read in the page
// (performance.now() of the new document). The seeded demo data is the
// yardstick; the load is run.mjs's (2,000 projects with 10,000 items, 1,000
// leads, 500 command-center items, 300 reservations). The stand-in's answer
// times (request in to answer sent, measured in the stand-in, since the shell's
// requests go through its native HTTP facility) are reported apart.
//
//   export VELMORA_API_BASE_URL=http://127.0.0.1:8961/api/v1 VELMORA_ALLOW_LOCAL_API=true
//   npm run build && cmake -S desktop -B build/desktop -G Ninja -DVELMORA_API_BASE_URL=$VELMORA_API_BASE_URL \
//     && cmake --build build/desktop -j4 --target velmora velmora_x11_window_tool velmora_notification_service_stub   (once)
//   node bench/dashboard/desktop.mjs [--runs 3] [--exe before=PATH_A,after=PATH_B] [--after-sign-in]
//
// With `--exe` the named executables (each built for the same address) alternate
// run by run. The stand-in listens on the port of VELMORA_API_BASE_URL.
//
// `--after-sign-in` measures the first open right after signing in instead: from
// submitting the native sign-in form to every widget's figures, in the same page
// (no reload), with its parts since the submission: the sign-in answer (as the
// stand-in sent it), the token in the page, the dashboard's route chosen, its
// module run, the session's reads answered, the widget reads asked and answered
// (at the stand-in) and the figures drawn. A measurement, not a test.
import os from "node:os";
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { benchOption, DEMO_OWNER as OWNER, median, runBench } from "../support/pageBench.mjs";
import { LOAD_LABEL, prepareDashboardData } from "./run.mjs";

const RUNS = Number(benchOption("runs", "3"));
const AFTER_SIGN_IN = process.argv.includes("--after-sign-in");
const TARGET_MS = 1000;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8961/api/v1");
const WIDGET_READS =
  /^\/api\/v1\/(intelligence|calendar\/agenda|calendar\/equipment-reservations|command-center\/items|field-notes|leads|overview\/employees|overview\/reports)(\/projects)?(\?|$)/;
// The stand-in's answer time of each widget read since the page was loaded afresh.
const answers = [];
// With --after-sign-in: every request the stand-in saw, with its wall-clock times (ms since the epoch).
const requests = [];
let recording = false;

// In the page: waits for the grid with every widget's figures and answers the
// moment since the document's navigation began.
const FIGURES_PROBE = String.raw`
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const deadline = performance.now() + 60000;
for (;;) {
  const grid = document.querySelector("[data-dashboard-grid]");
  if (grid && grid.querySelectorAll("article").length > 0 && !/Loading/.test(grid.textContent)) {
    return { shown: performance.now(), widgets: grid.querySelectorAll("article").length };
  }
  if (performance.now() > deadline) throw new Error("timed out");
  await new Promise((resolve) => requestAnimationFrame(() => resolve()));
  await sleep(0);
}
`;

/**
 * `use(shell)` in `executable` (the default build when null), freshly started, once its sign-in
 * form is up, which under load can take longer than the sign-in helper waits for.
 */
function atSignInForm(executable, use) {
  return withDesktopShell(
    "dashboard-desktop",
    async (shell) => {
      await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, {
        timeoutMs: 90000,
        message: "the native sign-in form",
      });
      try {
        return await use(shell);
      } finally {
        recording = false;
      }
    },
    executable,
  );
}

function measureOnce(executable) {
  return atSignInForm(executable, async (shell) => {
    await shell.signIn(OWNER);
    await shell.run(FIGURES_PROBE);
    // The figures the first time round warmed nothing the fresh load below keeps but the stand-in's data.
    answers.length = 0;
    recording = true;
    await shell.run(`setTimeout(() => location.reload(), 0); return true;`);
    await shell.waitFor(`return performance.getEntriesByType("navigation")[0]?.type === "reload";`, {
      timeoutMs: 90000,
      message: "the reloaded page",
    });
    const figures = await shell.run(FIGURES_PROBE);
    recording = false;
    return { ...figures, slowestAnswer: Math.max(0, ...answers), answers: answers.length };
  });
}

/** Fills and submits the native sign-in form, noting the moment in the page. */
const SUBMIT = `const [email, password] = args;
const form = document.querySelector("input[name=email]").form;
form.elements.namedItem("email").value = email;
form.elements.namedItem("password").value = password;
window.__benchSubmittedAt = performance.now();
form.requestSubmit();
return true;`;

// The page's marks and its clock, to set beside the stand-in's.
const PAGE_TIMES = `return {
  timeOrigin: performance.timeOrigin,
  submittedAt: window.__benchSubmittedAt,
  marks: Object.fromEntries(performance.getEntriesByType("mark").map((mark) => [mark.name, mark.startTime])),
};`;

const TYPING_MS = 3000;
const SESSION_READ = /^\/api\/v1\/(auth\/me|settings\/navigation|businesses)(\?|$)/;

/** The first open after signing in, in parts (ms since the form was submitted). */
function measureAfterSignIn(executable) {
  return atSignInForm(executable, async (shell) => {
    // A person types for a few seconds: the page has done its own start by then.
    await new Promise((resolve) => setTimeout(resolve, TYPING_MS));
    requests.length = 0;
    recording = true;
    await shell.run(SUBMIT, OWNER.email, OWNER.password);
    const { shown, widgets } = await shell.run(FIGURES_PROBE);
    recording = false;
    const { timeOrigin, submittedAt, marks } = await shell.run(PAGE_TIMES);
    const submitted = timeOrigin + submittedAt;
    const since = (epoch) => epoch - submitted;
    const mark = (name) => (marks[`velmora:${name}`] ?? Number.NaN) - submittedAt;
    // The first request of each path: later ones (a refresh, the shell's own re-read) are not the opening's.
    const of = (pattern) => {
      const first = new Map();
      for (const request of requests) {
        const path = request.url.split("?")[0];
        if (pattern.test(request.url) && !first.has(path)) first.set(path, request);
      }
      return [...first.values()];
    };
    const login = of(/^\/api\/v1\/auth\/login/)[0];
    const session = of(SESSION_READ);
    const widgetReads = of(WIDGET_READS);
    return {
      widgets,
      parts: {
        "sign-in answered": login ? since(login.out) : Number.NaN,
        "token in the page": mark("signed-in"),
        "dashboard route chosen": mark("dashboard-route"),
        "session reads answered": Math.max(...session.map((request) => since(request.out))),
        "dashboard module run": mark("dashboard-page"),
        "first widget read asked": Math.min(...widgetReads.map((request) => since(request.in))),
        "widget reads answered": Math.max(...widgetReads.map((request) => since(request.out))),
        "figures shown": shown - submittedAt,
      },
    };
  });
}

const DATA_SIZES = [
  ["seeded", false],
  [LOAD_LABEL.slice(0, 30), true],
];

/** `measure` of each executable, RUNS times, the executables taking turns (reversed every other run); results by name. */
async function measureInTurns(executables, grown, measure) {
  const results = new Map(executables.map(([name]) => [name, []]));
  for (let run = 0; run < RUNS; run += 1) {
    for (const [name, executable] of run % 2 === 0 ? executables : [...executables].reverse()) {
      await prepareDashboardData(apiBase.origin, grown);
      results.get(name).push(await measure(executable));
    }
  }
  return results;
}

async function mainAfterSignIn(executables, load) {
  console.log(
    `\nOverview in the desktop shell right after signing in (no reload); ms since the sign-in form was submitted, median of ${RUNS} runs; load ${load()}`,
  );
  for (const [label, grown] of DATA_SIZES) {
    const results = await measureInTurns(executables, grown, measureAfterSignIn);
    const names = executables.map(([name]) => name);
    console.log(
      `${`${label} (${results.get(names[0])[0].widgets} widgets)`.padEnd(32)} | ${names.map((name) => name.padStart(12)).join(" | ")}`,
    );
    for (const part of Object.keys(results.get(names[0])[0].parts)) {
      const cells = names.map((name) =>
        `${median(results.get(name).map((result) => result.parts[part])).toFixed(0)} ms`.padStart(12),
      );
      console.log(`  ${part.padEnd(30)} | ${cells.join(" | ")}`);
    }
  }
  console.log(`target: every visible widget shows its figures ≤ ${TARGET_MS} ms after the sign-in; load after ${load()}`);
}

async function main() {
  const executables = (benchOption("exe", null)?.split(",") ?? []).map((entry) => entry.split("="));
  if (executables.length === 0) {
    requireDesktopBuild();
    executables.push(["shell", null]);
  }
  const { close } = await startBenchStandIn(apiBase, "dashboard", (req, res) => {
    if (recording && AFTER_SIGN_IN) {
      const request = { url: req.url, in: Date.now(), out: Number.NaN };
      requests.push(request);
      res.on("finish", () => (request.out = Date.now()));
      return;
    }
    if (!recording || req.method !== "GET" || !WIDGET_READS.test(req.url)) return;
    const start = performance.now();
    res.on("finish", () => answers.push(performance.now() - start));
  });
  try {
    const load = () =>
      os
        .loadavg()
        .map((value) => value.toFixed(1))
        .join(" ");
    if (AFTER_SIGN_IN) {
      await mainAfterSignIn(executables, load);
      return;
    }
    console.log(
      `\nOverview in the desktop shell, every widget visible, page loaded afresh at /app; median of ${RUNS} runs (max in brackets); load ${load()}`,
    );
    console.log("data                                     | widgets |      all figures shown | slowest stand-in answer");
    for (const [label, grown] of DATA_SIZES) {
      const results = await measureInTurns(executables, grown, measureOnce);
      for (const [name] of executables) {
        const list = results.get(name);
        const shown = list.map((result) => result.shown);
        const cell = `${median(shown).toFixed(1)} ms (${Math.max(...shown).toFixed(0)})`;
        console.log(
          `${`${name}: ${label}`.padEnd(40)} | ${String(list[0].widgets).padStart(7)} | ${cell.padStart(22)} | ${`${median(list.map((result) => result.slowestAnswer)).toFixed(1)} ms`.padStart(23)}`,
        );
      }
    }
    console.log(
      `target: every visible widget shows its figures ≤ ${TARGET_MS} ms after navigating to /app; load after ${load()}`,
    );
  } finally {
    await close();
  }
}

runBench(main);
