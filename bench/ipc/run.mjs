// Benchmark of the page's transport to the shell, inside the real main window
// of a test build driven by WebKitWebDriver:
//   - bodies through the HTTP facility with the page's own transport
//     (desktopFetch, as the interface calls it), at 64 KiB, 1 MiB and 10 MiB,
//     downloads and uploads, against the same window's own fetch of the same
//     URLs from the same server;
//   - the round trip of a command without arguments (get_native_session)
//     against a bare postMessage round trip to the shell's message handler (a
//     message the shell answers at once, without a command behind it).
// Runs of the two sides alternate; medians and the spread (min–max) are printed.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node bench/ipc/run.mjs [path/to/velmora] \
//     [--against path/to/earlier/velmora]
//
// --against measures an earlier build of the shell (a saved copy of its
// executable) in the same run: both programs run side by side, and their runs
// alternate too, so that a change is seen against its predecessor at the same
// load.
//
// The script serves the bodies itself on the build's service base URL
// (VELMORA_API_BASE_URL, default http://127.0.0.1:8787/api/v1): nothing else may
// listen there while it runs.
import "../support/help.mjs";
import { once } from "node:events";
import { createServer } from "node:http";
import { existsSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { resolve } from "node:path";

const args = process.argv.slice(2);
const againstAt = args.indexOf("--against");
const earlier = againstAt >= 0 ? resolve(args.splice(againstAt, 2)[1] ?? "") : null;
const binary = resolve(args[0] ?? "build/desktop/src/velmora");
const builds = [{ name: "this build", binary }];
if (earlier) builds.push({ name: "earlier build", binary: earlier });
for (const { name, binary: path } of builds) {
  if (!existsSync(path)) {
    console.error(`No shell executable (${name}) at ${path}; build it first (make desktop).`);
    process.exit(2);
  }
}
process.env.VELMORA_EXE = binary;
const { openShellSession } = await import("../../desktop/tests/gui/harness.mjs");
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1");
const SIZES = [
  { label: "64 KiB", bytes: 64 * 1024, runs: 31 },
  { label: "1 MiB", bytes: 1024 * 1024, runs: 15 },
  { label: "10 MiB", bytes: 10 * 1024 * 1024, runs: 7 },
];
const largest = Math.max(...SIZES.map((s) => s.bytes));
const payload = Buffer.alloc(largest);
for (let i = 0; i < payload.length; i += 1) payload[i] = (i * 131 + (i >> 13)) & 0xff;

const cors = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Methods": "GET, POST",
  "Access-Control-Allow-Headers": "content-type",
  "Access-Control-Max-Age": "600",
  "Cache-Control": "no-store",
};
const server = createServer((request, response) => {
  const url = new URL(request.url, apiBase);
  if (request.method === "OPTIONS") return response.writeHead(204, cors).end();
  if (url.pathname === `${apiBase.pathname}/bench/bytes`) {
    const size = Number(url.searchParams.get("size"));
    response.writeHead(200, { ...cors, "Content-Type": "application/octet-stream", "Content-Length": size });
    return response.end(payload.subarray(0, size));
  }
  if (url.pathname === `${apiBase.pathname}/bench/sink` && request.method === "POST") {
    let received = 0;
    request.on("data", (d) => (received += d.length));
    request.on("end", () => response.writeHead(200, { ...cors, "Content-Type": "text/plain" }).end(String(received)));
    return;
  }
  response.writeHead(404, cors).end();
});
await once(server.listen(Number(apiBase.port || 80), apiBase.hostname), "listening");

// Runs in the main window: both sides of one comparison, alternating, for a
// few runs (a WebDriver call may not take long; the caller repeats it).
const BODY_SCRIPT = `
const [api, bytes, runs, warm, done] = arguments;
const transport = window.__VELMORA_DESKTOP_FETCH__;
const time = async (fn) => { const t = performance.now(); await fn(); return performance.now() - t; };
(async () => {
  if (typeof transport !== "function") throw new Error("the page's transport is not reachable (not under automation?)");
  const url = api + "/bench/bytes?size=" + bytes;
  const upload = new Uint8Array(bytes);
  for (let i = 0; i < bytes; i += 1) upload[i] = (i * 31) & 0xff;
  const octets = { "content-type": "application/octet-stream" };
  const sides = {
    facilityDown: async () => { const b = await (await transport(url)).arrayBuffer(); if (b.byteLength !== bytes) throw new Error("short body"); },
    ownDown: async () => { const b = await (await fetch(url, { cache: "no-store" })).arrayBuffer(); if (b.byteLength !== bytes) throw new Error("short body"); },
    facilityUp: async () => { const r = await transport(api + "/bench/sink", { method: "POST", body: upload, headers: octets }); if (await r.text() !== String(bytes)) throw new Error("short upload"); },
    ownUp: async () => { const r = await fetch(api + "/bench/sink", { method: "POST", body: upload, cache: "no-store", headers: octets }); if (await r.text() !== String(bytes)) throw new Error("short upload"); },
  };
  const times = Object.fromEntries(Object.keys(sides).map((k) => [k, []]));
  for (let run = warm ? -1 : 0; run < runs; run += 1) {
    const names = run % 2 ? Object.keys(sides) : Object.keys(sides).reverse();
    for (const name of names) { const t = await time(sides[name]); if (run >= 0) times[name].push(t); }
  }
  return times;
})().then(done, (e) => done({ error: String(e && e.stack || e) }));
`;

// The command round trip and the bare one, alternating batches (the page clock is coarse).
const CALL_SCRIPT = `
const [batches, batch, done] = arguments;
const ipc = window.__VELMORA_IPC__;
const channel = window.webkit.messageHandlers.velmoraIpc;
const sides = {
  command: () => ipc.invoke("get_native_session"),
  bare: () => channel.postMessage("").catch(() => undefined),
};
(async () => {
  const calls = { command: [], bare: [] };
  for (let round = 0; round < batches; round += 1) {
    for (const name of round % 2 ? ["command", "bare"] : ["bare", "command"]) {
      const t = performance.now();
      for (let i = 0; i < batch; i += 1) await sides[name]();
      calls[name].push((performance.now() - t) / batch);
    }
  }
  return calls;
})().then(done, (e) => done({ error: String(e) }));
`;

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => {
  const s = sorted(xs);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, digits = 1) =>
  `${median(xs).toFixed(digits)} (${Math.min(...xs).toFixed(digits)}–${Math.max(...xs).toFixed(digits)})`;

let failed = false;
const loadBefore = loadavg();
const sessions = [];
const bodyTimes = () => ({ facilityDown: [], ownDown: [], facilityUp: [], ownUp: [] });
try {
  for (const build of builds) {
    const session = await openShellSession({ binary: build.binary });
    sessions.push(session);
    await session.waitForPage();
    await session.setScriptTimeout(900_000);
    await session.executeAsync(
      `const done = arguments[0]; const w = () => window.__VELMORA_DESKTOP_FETCH__ ? done() : setTimeout(w, 50); w();`,
    );
    build.session = session;
    build.result = {
      bodies: SIZES.map(({ label, bytes }) => ({ label, bytes, times: bodyTimes() })),
      calls: { command: [], bare: [] },
    };
  }
  const api = apiBase.href.replace(/\/$/, "");
  // Each build's few runs in turn, the order of the builds alternating.
  const inTurn = (round) => (round % 2 ? [...builds].reverse() : builds);
  for (const [index, { bytes, runs }] of SIZES.entries()) {
    for (let done = 0, round = 0; done < runs; done += 2, round += 1) {
      for (const build of inTurn(round)) {
        const part = await build.session.executeAsync(BODY_SCRIPT, api, bytes, Math.min(2, runs - done), done === 0);
        if (part.error) throw new Error(`${build.name}: ${part.error}`);
        const { times } = build.result.bodies[index];
        for (const key of Object.keys(times)) times[key].push(...part[key]);
      }
    }
  }
  for (let i = 0; i < 6; i += 1) {
    for (const build of inTurn(i)) {
      const part = await build.session.executeAsync(CALL_SCRIPT, 4, 20);
      if (part.error) throw new Error(`${build.name}: ${part.error}`);
      build.result.calls.command.push(...part.command);
      build.result.calls.bare.push(...part.bare);
    }
  }
  const loadAfter = loadavg();
  console.log(
    `load average before ${loadBefore.map((x) => x.toFixed(1)).join(" ")}, after ${loadAfter.map((x) => x.toFixed(1)).join(" ")} on ${cpus().length} cores`,
  );
  console.log(
    "times in ms, median (min–max); ratio = facility throughput / own fetch throughput (targets: ≥ 1.0x at 1 MiB, ≥ 0.8x at 10 MiB)",
  );
  for (const { name, binary: path, result } of builds) {
    if (builds.length > 1) console.log(`\n${name}: ${path}`);
    for (const { label, bytes, times } of result.bodies) {
      for (const [dir, f, o] of [
        ["download", "facilityDown", "ownDown"],
        ["upload", "facilityUp", "ownUp"],
      ]) {
        const ratio = median(times[o]) / median(times[f]);
        const mibps = (ms) => (bytes / 1048576 / (ms / 1000)).toFixed(0);
        console.log(
          `${label.padStart(6)} ${dir.padEnd(8)} facility ${spread(times[f]).padEnd(22)} own fetch ${spread(times[o]).padEnd(22)} ` +
            `${ratio.toFixed(2)}x  (${mibps(median(times[f]))} vs ${mibps(median(times[o]))} MiB/s, ${times[f].length} runs each)`,
        );
      }
    }
    const { command, bare } = result.calls;
    console.log(
      `empty command round trip ${spread(command, 3)} ms   bare postMessage round trip ${spread(bare, 3)} ms   ` +
        `${(median(command) / median(bare)).toFixed(2)}x (target ≤ 1.5x; ${command.length} batches of 20)`,
    );
  }
  if (builds.length > 1) {
    const [now, before] = builds;
    console.log("\nthis build's facility time / the earlier build's, medians (below 1: quicker now)");
    for (const [index, { label }] of SIZES.entries()) {
      const a = now.result.bodies[index].times;
      const b = before.result.bodies[index].times;
      console.log(
        `${label.padStart(6)} download ${(median(a.facilityDown) / median(b.facilityDown)).toFixed(2)}x` +
          `   upload ${(median(a.facilityUp) / median(b.facilityUp)).toFixed(2)}x`,
      );
    }
  }
} catch (error) {
  failed = true;
  console.error(String(error));
} finally {
  for (const session of sessions) await session.close().catch(() => {});
  server.closeAllConnections();
  server.close();
}
process.exit(failed ? 1 : 0);
