// Checks that two checkouts' stand-ins seed the same data: every table (each
// filled, whether at once or on first use), collection, user and customer, for
// a few fixed instants. Password salts and provider event ids, random on every
// seed, are set aside; files are compared by size.
//
//   node bench/standin/sameSeed.mjs --against /path/to/other/checkout
import path from "node:path";
import { fileURLToPath } from "node:url";
import { benchOption } from "../support/pageBench.mjs";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const INSTANTS = ["2031-03-02T08:00:00.000Z", "2028-02-29T23:59:59.999Z", "2026-12-14T15:00:00.000Z"];

async function seededText(checkout, instant) {
  const { createStore } = await import(path.join(checkout, "local-service/src/store/index.mjs"));
  const store = createStore();
  store.clock.set(Date.parse(instant), { frozen: true });
  store.reset();
  const state = {
    tables: [...store.tables].map(([name, table]) => [name, table.nextId, table.rows]),
    collections: store.collections,
    users: store.users,
    customers: store.customers.rows,
  };
  return JSON.stringify(state, (key, value) => {
    if (key === "password_hash") return undefined;
    if (value instanceof Map || value instanceof Set) return [...value];
    if (value && typeof value === "object" && Object.values(value).some((entry) => Buffer.isBuffer(entry))) {
      return Object.fromEntries(
        Object.entries(value).map(([name, entry]) => [name, Buffer.isBuffer(entry) ? `<${entry.length} bytes>` : entry]),
      );
    }
    return value;
  }).replace(/(g_|AAMkAD)[0-9a-f]{32}/g, "$1<random>");
}

const against = benchOption("against", null);
if (!against) throw new Error("--against /path/to/checkout is required.");
let differences = 0;
for (const instant of INSTANTS) {
  const [ours, theirs] = [await seededText(repoRoot, instant), await seededText(path.resolve(against), instant)];
  let at = 0;
  while (at < ours.length && ours[at] === theirs[at]) at += 1;
  if (ours !== theirs) differences += 1;
  console.log(
    `${instant}: ${ours === theirs ? `identical (${ours.length} characters)` : `differ at character ${at}:\n  ours:   ${ours.slice(Math.max(0, at - 120), at + 120)}\n  theirs: ${theirs.slice(Math.max(0, at - 120), at + 120)}`}`,
  );
}
process.exitCode = differences ? 1 : 0;
