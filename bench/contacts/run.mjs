// Contacts benchmark: how long the contacts list takes to draw after the
// service's answer, and to filter again after a change of letter (in the page)
// or of type (one request), with the seeded address book (about 400 contacts,
// the yardstick) and with 5,000 more added through the stand-in's contacts
// growth control. Measured in Debian's Chromium and, when a desktop build for
// the same API address is at hand, in the desktop shell through WebKitWebDriver.
// An answer's moment is when the stand-in finished sending it, so both runtimes'
// transports (fetch, the shell's native HTTP facility) count alike.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 make desktop   (once, for the desktop shell)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 node bench/contacts/run.mjs [--grow 5000] [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL (default 18733) and
// serves an interface built for it. A measurement, not a test.
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { desktopExecutable, launchDesktopShellWithRetry } from "../../e2e/support/desktopShell.mjs";
import { benchOption, control, DEMO_OWNER as OWNER, median, runBench, signedInContext, withPageBench } from "../support/pageBench.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

const GROW = Number(benchOption("grow", "5000"));
const RUNS = Number(benchOption("runs", "3"));
const TARGET_MS = 300;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18733/api/v1");
const serviceUrl = apiBase.origin;
// When the stand-in finished sending each answer of GET /contacts (ms since the epoch): the
// answer's moment, the same for the page's fetch and for the desktop shell's native transport.
const listAnswers = [];

/** Back to the seed, then `grow` more contacts for the demo customer. */
async function prepareBook(grow) {
  await control(serviceUrl, "POST", "/__control/reset");
  if (grow > 0) await control(serviceUrl, "POST", "/api/v1/__test__/contacts/grow", { count: grow });
}

async function measureChromium(browser) {
  const { access_token: token } = await control(serviceUrl, "POST", "/api/v1/auth/login", OWNER);
  const context = await signedInContext(browser, serviceUrl, token);
  const page = await context.newPage();
  await page.goto("/app");
  await page.locator('a[href="/app/contacts"]').first().waitFor();
  try {
    return withDraw(await page.evaluate(`(async () => { ${PAGE_PROBE} })()`));
  } finally {
    await context.close();
  }
}

async function measureDesktop() {
  const dataHome = await mkdtemp(path.join(os.tmpdir(), "velmora-bench-contacts-"));
  const { shell } = await launchDesktopShellWithRetry(async () => ({ dataHome }));
  try {
    await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, { timeoutMs: 30000, message: "the sign-in page" });
    // The native password sign-in; the page then takes the session and opens /app by itself.
    await shell.run(`await window.__VELMORA_IPC__.invoke("sign_in_windows", { email: args[0], password: args[1] }); return true;`, OWNER.email, OWNER.password);
    await shell.waitFor(`return document.querySelector('a[href="/app/contacts"]') !== null;`, { timeoutMs: 30000, message: "the application shell" });
    return withDraw(await shell.run(PAGE_PROBE));
  } finally {
    await shell.close();
    await rm(dataHome, { recursive: true, force: true });
  }
}

/** The draw time: from the end of the first list answer after the page opened to its last frame. */
function withDraw(result) {
  const answeredAt = listAnswers.find((at) => at <= result.drawnAt && at >= result.drawnAt - 60_000);
  // Under a heavy load the stand-in's own event loop can note the end of its answer after
  // the page has drawn it; such a run has no draw figure.
  return { ...result, draw: answeredAt === undefined ? null : result.drawnAt - answeredAt };
}

/** Runs `measure` RUNS times on a fresh book each time; the median of each figure. */
async function measureBook(measure, grow) {
  const runs = [];
  for (let run = 0; run < RUNS; run += 1) {
    await prepareBook(grow);
    listAnswers.length = 0;
    runs.push(await measure());
  }
  const pick = (key) => {
    const values = runs.map((result) => result[key]).filter((value) => value !== null);
    return values.length > 0 ? median(values) : null;
  };
  return { total: runs[0].total, rendered: pick("listed"), draw: pick("draw"), letter: pick("letter"), type: pick("type") };
}

function printRow(where, book) {
  const ms = (value, width) => (value === null ? "n/a" : `${value.toFixed(1)} ms`).padStart(width);
  console.log(
    `${where.padEnd(14)} | ${String(book.total).padStart(6)} | ${String(book.rendered).padStart(8)} | ${ms(book.draw, 17)} | ${ms(book.letter, 13)} | ${ms(book.type, 12)}`,
  );
}

async function main() {
  // The stand-in notes when it finished sending each contacts list answer.
  const noteListAnswers = (server) =>
    server.on("request", (req, res) => {
      if (req.method === "GET" && /^\/api\/v1\/contacts(\?|$)/.test(req.url)) res.on("finish", () => listAnswers.push(Date.now()));
    });
  await withPageBench({ name: "contacts-dist", controls: true, apiBase, onServer: noteListAnswers }, async ({ browser }) => {
    console.log(`\nContacts list, median of ${RUNS} runs; the seeded book is the yardstick for the grown one`);
    console.log("where          | active | rendered | draw after answer | letter change | type change (with its request)");
    for (const grow of [0, GROW]) printRow("Chromium", await measureBook(() => measureChromium(browser), grow));
    if (!desktopExecutable()) {
      console.log("No desktop build (build/desktop/src/velmora): the desktop shell is left out.");
    } else {
      for (const grow of [0, GROW]) {
        try {
          printRow("desktop shell", await measureBook(measureDesktop, grow));
        } catch (error) {
          console.log(`desktop shell  | not measured: ${error.message.split("\n")[0]}`);
        }
      }
    }
    console.log(`target with ${GROW} more: every time ≤ ${TARGET_MS} ms`);
  });
}

runBench(main);
