// The leads page opened from inside the application in the desktop shell (the
// real executable under Xvfb through WebKitWebDriver), with Chromium beside it
// in the same run against the same stand-in: the user is on another page (the
// application signed in and settled) and follows the sidebar's Leads link.
//   - first rows: ms from the click to the first lead card;
//   - the data-alone floor of each runtime: the same list answer fetched and
//     parsed by itself, in Chromium in a blank page of the origin, in the shell
//     through the page's own transport (the shell's HTTP facility, as the page
//     reads it) once the page has settled again; each floor the quicker of json()
//     and the bytes decoded and parsed, as the page reads them;
//   - in the shell also the engine's floor: the same read through the window's
//     own fetch (the service answers the page's origin), which the shell has no
//     blank page of the origin for;
//   - the page drawn again with its list held (back to the page before, the
//     link once more): the draw alone, beside each runtime's floor;
//   - each runtime's first read: the list read once, in the page's way, from
//     the settled page of a fresh shell or tab in place of the click (the same
//     moment with the data alone; the floors above are later, warmed reads).
// Runs alternate between the two runtimes, a fresh shell or tab each time.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:19461/api/v1 BUILD_DIR=DIR make client   (once)
//   VELMORA_E2E_DESKTOP_EXE=DIR/src/velmora node bench/leads/inAppOpenDesktop.mjs [--scale 1] [--runs 5] [--dist dist-windows]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points, and serves
// Chromium the interface in `--dist` (the one the shell carries). A measurement, not a test.
import { requireDesktopBuild } from "../support/desktopBench.mjs";
import { PROBE_HELPERS, probeInSettledShell } from "../support/shellAndChromium.mjs";
import { benchOption, median, runBench, withBuildsBench } from "../support/pageBench.mjs";
import { prepare } from "./calendarSyncSetup.mjs";
import { LEADS_LINK, firstListReadInChromium, openLeadsInChromium, redrawLine } from "./inAppOpenChromium.mjs";

const SCALE = Number(benchOption("scale", "1"));
const RUNS = Number(benchOption("runs", "5"));
const DIST = benchOption("dist", "dist-windows");
const FROM = "/app/settings";
const LEADS = 5400 * SCALE;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:19461/api/v1");

// The start of each probe in the shell's page, settled on FROM: `timedRead(read, parse)` is the ms
// to read the list through `read` (the page's transport or the engine's fetch) and parse it.
const LIST_PROBE_START = String.raw`
${PROBE_HELPERS}
const [link, listUrl, benchToken] = args;
const timedRead = async (read, parse) => {
  const token = sessionStorage.getItem("project-velmora-token") ?? benchToken;
  const start = performance.now();
  await parse(await read(listUrl, { headers: { Authorization: "Bearer " + token } }));
  return performance.now() - start;
};
// Parsed by json() or as bytes decoded and parsed (the page's way).
const asJson = (answer) => answer.json();
const asBytes = async (answer) => JSON.parse(new TextDecoder().decode(await answer.arrayBuffer()));
`;

// The click on the Leads link to the first lead card (polled each frame, as Chromium's side polls);
// the same open again with the list held (back to the page before, the link once more); then the
// list alone through the page's own transport and through the engine's own fetch.
const OPEN_PROBE = String.raw`
${LIST_PROBE_START}
const openByLink = async () => {
  await quiet();
  const clickAt = performance.now();
  document.querySelector(link).click();
  const rowsAt = await new Promise((resolve) => {
    const look = () => (document.querySelector("article[data-lead-id]") ? resolve(performance.now()) : requestAnimationFrame(look));
    requestAnimationFrame(look);
  });
  await quiet();
  return rowsAt - clickAt;
};
const from = location.pathname;
const rows = await openByLink();
history.back();
await waitFor(() => location.pathname === from);
const redraw = await openByLink();
const readOnce = async (read, parse) => {
  const took = await timedRead(read, parse);
  await sleep(QUIET_MS);
  return took;
};
// The quicker of the two ways counts.
const readAlone = async (read) => Math.min(await readOnce(read, asJson), await readOnce(read, asBytes));
// Each read twice, taking turns, the second of each kept: the engine's first one also asks the
// service whether the page's origin may send the token (a cross-origin read), which it then remembers.
let floor;
let engine;
for (let round = 0; round < 2; round += 1) {
  floor = await readAlone(window.__VELMORA_DESKTOP_FETCH__);
  engine = await readAlone(window.fetch.bind(window));
}
return { rows, redraw, floor, engine };`;

// The list read once through the page's transport, in the page's way, in place of the click.
const FIRST_READ_PROBE = String.raw`
${LIST_PROBE_START}
await quiet();
return await timedRead(window.__VELMORA_DESKTOP_FETCH__, asBytes);`;

/** A fresh shell, signed in and settled on FROM, runs `probe` with `args`. */
const inSettledShell = (probe, ...args) =>
  probeInSettledShell({ from: FROM, link: LEADS_LINK, probe, args, name: "leads-in-app-desktop" });

const openLeadsInShell = async (token) => ({
  ...(await inSettledShell(OPEN_PROBE, LEADS_LINK, `${apiBase.href}/leads`, token)),
  firstRead: await inSettledShell(FIRST_READ_PROBE, LEADS_LINK, `${apiBase.href}/leads`, token),
});

async function openLeadsInChromiumWithFirstRead(browser, origin, token) {
  const open = await openLeadsInChromium(browser, origin, token, FROM);
  return { ...open, firstRead: await firstListReadInChromium(browser, origin, token, FROM) };
}

function report(runtime, runs) {
  const at = (key) => median(runs.map((entry) => entry[key]));
  const ratios = runs.map((entry) => (entry.rows / entry.floor).toFixed(2)).join(", ");
  console.log(
    `${runtime.padEnd(13)} first rows ${at("rows").toFixed(0)} ms after the click; data-alone floor ${at("floor").toFixed(0)} ms = ${(at("rows") / at("floor")).toFixed(2)}× (target ≤ 1.5×; runs: ${ratios})`,
  );
  const firstReadRatios = runs.map((entry) => (entry.rows / entry.firstRead).toFixed(2)).join(", ");
  console.log(
    `${"".padEnd(13)} the list's first read from the settled page ${at("firstRead").toFixed(0)} ms = ${(at("rows") / at("firstRead")).toFixed(2)}× (runs: ${firstReadRatios})`,
  );
  console.log(`${"".padEnd(13)} ${redrawLine(at("redraw"), at("floor"))}`);
  if (runs[0].engine === undefined) return;
  const engineRatios = runs.map((entry) => (entry.rows / entry.engine).toFixed(2)).join(", ");
  console.log(
    `${"".padEnd(13)} the engine's own fetch of the list ${at("engine").toFixed(0)} ms = ${(at("rows") / at("engine")).toFixed(2)}× (runs: ${engineRatios})`,
  );
}

runBench(async () => {
  requireDesktopBuild();
  await withBuildsBench(
    { name: "leads-in-app-desktop", port: Number(apiBase.port), controls: true },
    async ({ origin, browser, serve }) => {
      await serve(DIST);
      const results = { "desktop shell": [], Chromium: [] };
      for (let run = 0; run < RUNS; run += 1) {
        const order = run % 2 === 0 ? ["desktop shell", "Chromium"] : ["Chromium", "desktop shell"];
        for (const runtime of order) {
          const token = await prepare(origin, LEADS);
          results[runtime].push(
            runtime === "Chromium"
              ? await openLeadsInChromiumWithFirstRead(browser, origin, token)
              : await openLeadsInShell(token),
          );
        }
      }
      console.log(`\nLeads page opened from ${FROM}, ${LEADS} leads (${SCALE}×), median of ${RUNS} runs each`);
      for (const [runtime, runs] of Object.entries(results)) report(runtime, runs);
    },
  );
});
