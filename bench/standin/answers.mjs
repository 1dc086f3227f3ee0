// Stand-in benchmark: how long the stand-in takes to answer the dashboard's nine
// reads when they are asked at once against grown data (each read's first byte
// and last byte since all were sent), and what a reset costs (the stand-in's own
// CPU time per POST /__control/reset, with and without a given "now"). Each
// stand-in runs in a process of its own; with several, they take turns run by run.
// Also checks that every build answers the same bytes (the clock frozen, so the
// seed is the same; provider event ids, random on every seed, set aside).
//
//   node bench/standin/answers.mjs [--runs 15] [--resets 30] [--port 8825]
//        [--builds main=DIR,branch=.]
//   BENCH_STANDIN_NODE_FLAGS="--cpu-prof --cpu-prof-dir=DIR" profiles the stand-ins.
//
// A build is a checkout holding local-service/. A measurement, not a test.
import { createHash } from "node:crypto";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { READS } from "../dashboard/run.mjs";
import { benchOption, DEMO_OWNER, median, runBench } from "../support/pageBench.mjs";
import { buildsFrom, loadText, startStandInProcess } from "../support/standInProcess.mjs";

const RUNS = Number(benchOption("runs", "15"));
const RESETS = Number(benchOption("resets", "30"));
const BASE_PORT = Number(benchOption("port", "8825"));
const NOW = "2031-03-04T15:30:00.000Z";
const GROW = [
  ["/api/v1/__test__/projects/grow", { count: 2000, items: 10000 }],
  ["/api/v1/__test__/leads/grow", { count: 1000 }],
  ["/api/v1/__test__/command-center/grow", { count: 500 }],
  ["/api/v1/__test__/calendar/equipment-reservations/grow", { count: 300 }],
];
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

async function post(origin, route, body) {
  const response = await fetch(`${origin}${route}`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body ?? {}),
  });
  if (!response.ok) throw new Error(`${route}: ${response.status}`);
  return response.status === 204 ? null : response.json();
}

/** Resets and grows the data for the fixed instant; answers a token of the demo owner. */
async function prepare(origin) {
  await post(origin, "/__control/reset", { now: NOW, frozen: true });
  for (const [route, body] of GROW) await post(origin, route, body);
  return (await post(origin, "/api/v1/auth/login", DEMO_OWNER)).access_token;
}

/** The nine reads at once: each one's first and last byte since they were sent, and its body's digest. */
async function readAll(origin, token) {
  const started = performance.now();
  return Promise.all(
    READS.map(async (read) => {
      const response = await fetch(`${origin}/api/v1${read}`, { headers: { Authorization: `Bearer ${token}` } });
      const firstByte = performance.now() - started;
      const body = Buffer.from(await response.arrayBuffer());
      const comparable = body.toString("utf8").replace(/(g_|AAMkAD)[0-9a-f]{32}/g, "$1<random>");
      return {
        read,
        firstByte,
        lastByte: performance.now() - started,
        bytes: body.length,
        digest: `${response.status} ${response.headers.get("content-type")} ${createHash("sha256").update(comparable).digest("hex").slice(0, 16)}`,
      };
    }),
  );
}

const cell = (values) =>
  `${median(values).toFixed(0).padStart(5)} (${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)})`;

async function main() {
  const builds = buildsFrom(benchOption("builds", undefined), repoRoot);
  const servers = [];
  for (const [index, build] of builds.entries()) {
    const server = await startStandInProcess(path.resolve(build.dir), BASE_PORT + index);
    servers.push({ ...build, ...server, reads: [], resets: { real: [], now: [] } });
  }
  try {
    console.log(`load before ${await loadText()}`);
    const tokens = new Map();
    for (const server of servers) tokens.set(server, await prepare(server.origin));
    for (let run = 0; run < RUNS; run += 1) {
      for (const server of run % 2 ? [...servers].reverse() : servers) {
        const before = (await server.stats()).cpu_ms;
        server.reads.push(await readAll(server.origin, tokens.get(server)));
        (server.readCpu ??= []).push((await server.stats()).cpu_ms - before);
      }
    }
    for (let run = 0; run < RESETS; run += 1) {
      for (const server of run % 2 ? [...servers].reverse() : servers) {
        for (const { kind, body } of [
          { kind: "real", body: undefined },
          { kind: "now", body: { now: NOW } },
        ]) {
          const before = (await server.stats()).cpu_ms;
          await post(server.origin, "/__control/reset", body);
          server.resets[kind].push((await server.stats()).cpu_ms - before);
        }
      }
    }
    if (RUNS > 0) printReads(servers);
    if (RESETS > 0) console.log(`\nReset, the stand-in's CPU ms per reset: median (min–max) of ${RESETS}`);
    for (const server of RESETS > 0 ? servers : [])
      console.log(`  ${server.name.padEnd(12)} real time ${cell(server.resets.real)}   given now ${cell(server.resets.now)}`);
    console.log(`load after ${await loadText()}`);
  } finally {
    for (const server of servers) server.stop();
  }
}

function printReads(servers) {
  console.log(`\nThe nine dashboard reads at once on grown data, ms since sent: median (min–max) of ${RUNS} runs`);
  console.log(
    `${"read".padEnd(34)} ${servers.map((server) => `${server.name}: first byte        last byte`.padEnd(44)).join(" ")}`,
  );
  for (const read of READS) {
    const rows = servers.map((server) => server.reads.map((run) => run.find((entry) => entry.read === read)));
    console.log(
      `${`${read} (${rows[0][0].bytes} B)`.padEnd(34)} ${rows.map((row) => `${cell(row.map((entry) => entry.firstByte))}   ${cell(row.map((entry) => entry.lastByte))}`.padEnd(44)).join(" ")}`,
    );
  }
  const all = (server) => server.reads.map((run) => Math.max(...run.map((entry) => entry.lastByte)));
  console.log(
    `${"all nine answered".padEnd(34)} ${servers.map((server) => `${"".padEnd(19)}${cell(all(server))}`.padEnd(44)).join(" ")}`,
  );
  console.log(
    `${"stand-in CPU ms for the nine".padEnd(34)} ${servers.map((server) => `${"".padEnd(19)}${cell(server.readCpu)}`.padEnd(44)).join(" ")}`,
  );
  const digests = servers.map((server) => server.reads[0].map((entry) => `${entry.read} ${entry.digest}`).join("\n"));
  const same = digests.every((digest) => digest === digests[0]);
  console.log(`\nanswers ${same ? "identical" : "DIFFER"} between builds${same ? "" : `:\n${digests.join("\n---\n")}`}`);
}

runBench(main);
