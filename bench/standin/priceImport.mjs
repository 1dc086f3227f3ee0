// Stand-in benchmark: a supplier price file of many rows applied while another
// request waits. A file of `--rows` new SKUs is applied to a fresh supplier, then
// a second file that updates every one of them; for each apply it measures the
// apply's own time, the longest event-loop delay in the stand-in meanwhile (how
// long every other request was held up), the stand-in's processor time (on a busy
// machine the loop also waits for a processor: this is the steadier figure) and
// the latency of a GET sent 20 ms into the apply. Yardstick: the same GET when
// nothing else runs. Also one preview of a 5 MB file of invalid rows: its
// answer's size and the loop delay.
// Each build is a checkout holding local-service/ (`--builds before=DIR,after=.`),
// run in a process of its own; builds take turns run by run. Target: an apply of
// 20,000 rows holds the loop well under a second, the GET answers meanwhile.
//
//   node bench/standin/priceImport.mjs [--rows 20000] [--runs 3] [--port 8840]
//        [--builds before=/path/to/checkout,after=.]
//
// A measurement, not a test.
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { benchOption, median } from "../support/pageBench.mjs";
import { buildsFrom, loadText, startStandInProcess } from "../support/standInProcess.mjs";

const ROWS = Number(benchOption("rows", "20000"));
const RUNS = Number(benchOption("runs", "3"));
const BASE_PORT = Number(benchOption("port", "8840"));
const ADMIN = { email: "avery.admin@velmora.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" };
const BASE = "/api/v1/finance/businesses/2";
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

/** A price file of `rows` SKUs at a price that depends on `round`: about 16 bytes a row. */
function priceFile(rows, round) {
  const lines = ["sku,description,unit,price"];
  for (let index = 0; index < rows; index += 1) lines.push(`P${index},Stud ${index % 97},ea,${(index % 500) + round}.25`);
  return Buffer.from(`${lines.join("\n")}\n`);
}

/** A file of just under 5 MB whose every row has a price with three decimals. */
function invalidFile() {
  const lines = ["sku,description,unit,price"];
  let bytes = 0;
  for (let index = 0; bytes < 4_900_000; index += 1) {
    const line = `B${index},Bad,ea,1.005`;
    lines.push(line);
    bytes += line.length + 1;
  }
  return Buffer.from(`${lines.join("\n")}\n`);
}

/**
 * One request through node:http, which waits for an answer as long as it takes (fetch gives up after
 * five minutes, which the build before needs for an apply on a busy machine).
 */
function call(origin, method, route, token, body) {
  const started = performance.now();
  const payload = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const request = http.request(
      `${origin}${route}`,
      {
        method,
        agent: false,
        headers: {
          "Content-Type": "application/json",
          ...(payload === undefined ? {} : { "Content-Length": Buffer.byteLength(payload) }),
          ...(token ? { Authorization: `Bearer ${token}` } : {}),
        },
      },
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => {
          const text = Buffer.concat(chunks).toString("utf8");
          const ms = performance.now() - started;
          resolve({ status: response.statusCode, ms, bytes: text.length, json: text ? JSON.parse(text) : null });
        });
        response.on("error", reject);
      },
    );
    request.on("error", reject);
    request.end(payload);
  });
}

/** One apply of `file`, previewed first, with a GET sent 20 ms into it. */
async function timedApply(server, token, supplierId, file) {
  const upload = { filename: "prices.csv", content_base64: file.toString("base64"), mapping: {} };
  const preview = await call(server.origin, "POST", `${BASE}/suppliers/${supplierId}/imports/preview`, token, upload);
  const { cpu_ms: cpuBefore } = await server.stats({ reset: "1" });
  const apply = call(server.origin, "POST", `${BASE}/suppliers/${supplierId}/imports/apply`, token, {
    ...upload,
    preview_hash: preview.json.preview_hash,
  });
  await new Promise((resolve) => setTimeout(resolve, 20));
  const concurrent = await call(server.origin, "GET", "/api/v1/businesses", token);
  const applied = await apply;
  const { loop_max_ms: loop, cpu_ms: cpuAfter } = await server.stats({ reset: "1" });
  if (applied.status !== 200) throw new Error(`apply answered ${applied.status}`);
  return { apply: applied.ms, loop, cpu: cpuAfter - cpuBefore, concurrent: concurrent.ms, counts: applied.json.counts };
}

async function runOnce(server, invalid) {
  await call(server.origin, "POST", "/__control/reset");
  const token = (await call(server.origin, "POST", "/api/v1/auth/login", null, ADMIN)).json.access_token;
  const idle = [];
  for (let index = 0; index < 5; index += 1) idle.push((await call(server.origin, "GET", "/api/v1/businesses", token)).ms);
  const supplier = (await call(server.origin, "POST", `${BASE}/suppliers`, token, { name: "Bench Lumber", abbreviation: "BL" }))
    .json;
  const added = await timedApply(server, token, supplier.id, priceFile(ROWS, 1));
  const updated = await timedApply(server, token, supplier.id, priceFile(ROWS, 2));
  await server.stats({ reset: "1" });
  const upload = { filename: "invalid.csv", content_base64: invalid.toString("base64"), mapping: {} };
  const preview = await call(server.origin, "POST", `${BASE}/suppliers/${supplier.id}/imports/preview`, token, upload);
  const previewLoop = (await server.stats({ reset: "1" })).loop_max_ms;
  return { idle: median(idle), added, updated, preview: { ms: preview.ms, bytes: preview.bytes, loop: previewLoop } };
}

const cell = (values, digits = 0) =>
  `${median(values).toFixed(digits).padStart(8)} (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})`;

async function main() {
  const builds = buildsFrom(benchOption("builds", undefined), repoRoot);
  const servers = [];
  for (const [index, build] of builds.entries())
    servers.push({ ...build, ...(await startStandInProcess(path.resolve(build.dir), BASE_PORT + index)), runs: [] });
  const invalid = invalidFile();
  try {
    console.log(`load before ${await loadText()}; ${ROWS} rows (${priceFile(ROWS, 1).length} bytes), ${RUNS} runs`);
    for (let run = 0; run < RUNS; run += 1) {
      for (const server of run % 2 ? [...servers].reverse() : servers) {
        const result = await runOnce(server, invalid);
        server.runs.push(result);
        console.log(
          `  run ${run + 1} ${server.name}: update apply ${result.updated.apply.toFixed(0)} ms, loop held ${result.updated.loop.toFixed(0)} ms, GET ${result.updated.concurrent.toFixed(0)} ms`,
        );
      }
    }
    console.log(`\nms, median (min–max) of ${RUNS} runs`);
    for (const server of servers) {
      const pick = (kind, field) => server.runs.map((result) => result[kind][field]);
      console.log(`${server.name} (${server.dir})`);
      console.log(
        `  GET /businesses alone            ${cell(
          server.runs.map((result) => result.idle),
          1,
        )}`,
      );
      for (const [kind, label] of [
        ["added", `apply adding ${ROWS} SKUs`],
        ["updated", `apply updating ${ROWS} SKUs`],
      ]) {
        console.log(`  ${label.padEnd(32)} ${cell(pick(kind, "apply"))}`);
        console.log(`    longest event-loop delay       ${cell(pick(kind, "loop"))}`);
        console.log(`    stand-in processor time        ${cell(pick(kind, "cpu"))}`);
        console.log(`    GET sent 20 ms into it         ${cell(pick(kind, "concurrent"))}`);
      }
      console.log(
        `  preview of ${invalid.length} bytes of invalid rows: ${cell(pick("preview", "ms"))} ms, loop ${cell(pick("preview", "loop"))} ms, answer ${server.runs[0].preview.bytes} bytes`,
      );
    }
    console.log(`load after ${await loadText()}`);
  } finally {
    for (const server of servers) server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
