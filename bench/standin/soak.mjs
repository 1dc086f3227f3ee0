// Stand-in benchmark: sustained chat load. `--clients` members of the demo
// customer, each signed in, loop for `--seconds` without pause over what the chat
// page and the notification poller ask: the notifications of Summit Roofing's
// feed after the client's cursor, the latest page of its General channel, and a
// new message to General (which notifies every other member). It prints requests
// per second, the median and 99th percentile latency of each request, and the
// stand-in's memory (RSS and heap in use) before, every 15 s, and at the end after a
// full collection, with the messages and notifications then stored. Each build
// (`--builds before=DIR,after=.`, a checkout holding local-service/) runs alone
// in a fresh process, one after the other. Target: memory levels off under the
// load instead of growing with every message.
//
//   node bench/standin/soak.mjs [--clients 50] [--seconds 120] [--port 8850]
//        [--builds before=/path/to/checkout,after=.]
//
// A measurement, not a test.
import { randomUUID } from "node:crypto";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { benchOption } from "../support/pageBench.mjs";
import { buildsFrom, loadText, quantile, startStandInProcess } from "../support/standInProcess.mjs";

const CLIENTS = Number(benchOption("clients", "50"));
const SECONDS = Number(benchOption("seconds", "120"));
const BASE_PORT = Number(benchOption("port", "8850"));
const PASSWORD = process.env.VELMORA_DEMO_PASSWORD || "velmora-demo";
const SAMPLE_MS = 15_000;
const TABLES = "chat-messages,chat-notifications";
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

async function call(origin, method, route, token, body) {
  const response = await fetch(`${origin}/api/v1${route}`, {
    method,
    headers: { "Content-Type": "application/json", ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${text.slice(0, 200)}`);
  return text ? JSON.parse(text) : null;
}

/** Tokens of `count` active members of the demo customer (some used twice when it has fewer). */
async function clientTokens(origin, count) {
  const owner = (await call(origin, "POST", "/auth/login", null, { email: "demo@velmora.test", password: PASSWORD }))
    .access_token;
  const members = (await call(origin, "GET", "/auth/users", owner)).filter((user) => user.is_active !== false && user.email);
  const tokens = [];
  for (const member of members.slice(0, count)) {
    const answer = await fetch(`${origin}/api/v1/auth/login`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email: member.email, password: PASSWORD }),
    });
    if (answer.ok) tokens.push((await answer.json()).access_token);
  }
  return Array.from({ length: count }, (_, index) => tokens[index % tokens.length]);
}

/** One client's loop until `deadline`: poll, read, send; each latency noted under its kind. */
async function client(origin, token, deadline, latencies) {
  let cursor = null;
  const timed = async (kind, method, route, body) => {
    const started = performance.now();
    const answer = await call(origin, method, route, token, body);
    latencies[kind].push(performance.now() - started);
    return answer;
  };
  while (performance.now() < deadline) {
    const feed = await timed(
      "notifications",
      "GET",
      `/chat/notifications?${new URLSearchParams({ business_id: "2", ...(cursor ? { after: cursor } : {}) })}`,
    );
    cursor = feed.cursor;
    await timed("messages", "GET", "/chat/messages?business_id=2");
    await timed("send", "POST", "/chat/messages?business_id=2", {
      body: "Load check: crew at the yard at 7.",
      request_key: randomUUID(),
      recipient_id: null,
    });
  }
}

const mb = (bytes) => `${(bytes / 2 ** 20).toFixed(0)} MB`;
const memory = (stats) =>
  `RSS ${mb(stats.rss).padStart(7)}, heap ${mb(stats.heap_used).padStart(7)}; ${stats.tables["chat-messages"]} messages, ${stats.tables["chat-notifications"]} notifications`;

async function soak(build, port) {
  const server = await startStandInProcess(path.resolve(build.dir), port);
  try {
    await fetch(`${server.origin}/__control/reset`, { method: "POST" });
    const tokens = await clientTokens(server.origin, CLIENTS);
    // The first read fills the seeded channel; the baseline is taken after it.
    await call(server.origin, "GET", "/chat/messages?business_id=2", tokens[0]);
    const before = await server.stats({ gc: "1", tables: TABLES });
    console.log(`\n${build.name} (${build.dir}), ${CLIENTS} clients (${new Set(tokens).size} members), ${SECONDS} s`);
    console.log(`  before      ${memory(before)}`);
    const latencies = { notifications: [], messages: [], send: [] };
    const started = performance.now();
    const deadline = started + SECONDS * 1000;
    const sampler = setInterval(async () => {
      const stats = await server.stats({ tables: TABLES });
      console.log(`  ${`${((performance.now() - started) / 1000).toFixed(0)} s`.padEnd(11)} ${memory(stats)}`);
    }, SAMPLE_MS);
    await Promise.all(tokens.map((token) => client(server.origin, token, deadline, latencies)));
    clearInterval(sampler);
    const elapsed = (performance.now() - started) / 1000;
    const after = await server.stats({ gc: "1", tables: TABLES });
    console.log(`  after (GC)  ${memory(after)}`);
    const all = Object.values(latencies).flat();
    console.log(
      `  ${(all.length / elapsed).toFixed(0)} requests/s; all: p50 ${quantile(all, 0.5).toFixed(0)} ms, p99 ${quantile(all, 0.99).toFixed(0)} ms`,
    );
    for (const [kind, values] of Object.entries(latencies))
      console.log(
        `    ${kind.padEnd(14)} ${String(values.length).padStart(7)} requests, p50 ${quantile(values, 0.5).toFixed(0)} ms, p99 ${quantile(values, 0.99).toFixed(0)} ms`,
      );
  } finally {
    server.stop();
  }
}

async function main() {
  const builds = buildsFrom(benchOption("builds", undefined), repoRoot);
  console.log(`load before ${await loadText()}`);
  for (const [index, build] of builds.entries()) await soak(build, BASE_PORT + index);
  console.log(`\nload after ${await loadText()}`);
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
