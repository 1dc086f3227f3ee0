// The projects page's three list reads (every item, every project, the
// sections) sent at once to the stand-in grown by its projects growth control,
// the stand-in in a process of its own as the page meets it: when each answer's
// first byte and whole body arrive. A long answer that holds the stand-in's one
// thread shows as the short reads arriving only after it.
//
//   node bench/projects/listReads.mjs [--scales 1,10] [--rounds 2]
//
// A measurement, not a test.
import { spawn } from "node:child_process";
import { once } from "node:events";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { benchNumber, benchNumbers, control, runBench, signIn } from "../support/pageBench.mjs";

const SCALES = benchNumbers("scales", [1, 10]);
const ROUNDS = benchNumber("rounds", 2);
const GROWTH = { count: 2000, items: 20_000 };
const READS = ["/field-notes?include_archived=true", "/field-notes/projects?include_archived=true", "/field-notes/sections"];
const server = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../local-service/server.mjs");

async function startStandIn() {
  const child = spawn(process.execPath, [server, "--port", "0", "--controls"], { stdio: ["ignore", "pipe", "inherit"] });
  const [line] = await once(child.stdout, "data");
  const origin = /http:\/\/127\.0\.0\.1:\d+/.exec(String(line))?.[0];
  if (!origin) throw new Error(`The stand-in did not start: ${line}`);
  return { origin, stop: () => child.kill("SIGTERM") };
}

async function timedRead(origin, token, route) {
  const started = performance.now();
  const response = await fetch(`${origin}/api/v1${route}`, { headers: { Authorization: `Bearer ${token}` } });
  const firstByte = performance.now() - started;
  const body = await response.arrayBuffer();
  const whole = performance.now() - started;
  return `  ${route}: ${response.status}, ${(body.byteLength / 2 ** 20).toFixed(1)} MiB, first byte ${firstByte.toFixed(0)} ms, whole ${whole.toFixed(0)} ms`;
}

async function main() {
  for (const scale of SCALES) {
    const { origin, stop } = await startStandIn();
    try {
      await control(origin, "POST", "/api/v1/__test__/projects/grow", {
        count: GROWTH.count * scale,
        items: GROWTH.items * scale,
      });
      const token = await signIn(origin);
      for (let round = 1; round <= ROUNDS; round += 1) {
        console.log(`${scale}×, round ${round} (load average ${os.loadavg()[0].toFixed(1)}):`);
        for (const line of await Promise.all(READS.map((route) => timedRead(origin, token, route)))) console.log(line);
      }
    } finally {
      stop();
    }
  }
}

runBench(main);
