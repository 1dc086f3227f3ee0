// A V8 CPU profile (the DevTools Profiler domain's) read as time per function.

/**
 * Each sample's time, in ms, summed under `keyOf(callFrame)` of the function it
 * landed in; samples whose key is null are left out.
 *
 * @param {{ nodes: Array<{ id: number, callFrame: { functionName: string, url: string, lineNumber: number, columnNumber: number } }>, samples: number[], timeDeltas: number[] }} profile
 * @param {(callFrame: { functionName: string, url: string, lineNumber: number, columnNumber: number }) => string | null} keyOf
 * @returns {Map<string, number>}
 */
export function selfTimeByFunction(profile, keyOf) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const byKey = new Map();
  profile.samples.forEach((id, index) => {
    const key = keyOf(nodes.get(id).callFrame);
    if (key === null) return;
    // A sample lasts until the next one: the last sample of the profile counts for nothing.
    byKey.set(key, (byKey.get(key) ?? 0) + (profile.timeDeltas[index + 1] ?? 0) / 1000);
  });
  return byKey;
}

/** A function's name and its chunk's; none for the idle thread and the engine's own bookkeeping. */
function functionOf({ functionName, url }) {
  if (functionName === "(idle)" || functionName === "(program)" || functionName === "(root)") return null;
  return url ? `${functionName || "(anonymous)"} (${url.split("/").pop()?.split("-")[0]})` : functionName;
}

/**
 * `step()` run under a CPU profile of `page` (Chromium, sampled every 100 µs):
 * its result, the ms the page's thread spent in script, style and the garbage
 * collector meanwhile, and the functions by time spent in each, costliest first
 * (named in a build made with `npx vite build --minify false`).
 *
 * @template T
 * @param {import("playwright-core").BrowserContext} context
 * @param {import("playwright-core").Page} page
 * @param {() => Promise<T>} step
 * @returns {Promise<{ result: T, busy: number, byFunction: Array<[string, number]> }>}
 */
export async function profiledStep(context, page, step) {
  const session = await context.newCDPSession(page);
  await session.send("Profiler.enable");
  await session.send("Profiler.setSamplingInterval", { interval: 100 });
  await session.send("Profiler.start");
  const result = await step();
  const { profile } = await session.send("Profiler.stop");
  await session.detach();
  const sampled = { nodes: profile.nodes, samples: profile.samples ?? [], timeDeltas: profile.timeDeltas ?? [] };
  const byFunction = [...selfTimeByFunction(sampled, functionOf)].sort((a, b) => b[1] - a[1]);
  return { result, busy: byFunction.reduce((sum, [, ms]) => sum + ms, 0), byFunction };
}

/** "name ms; name ms; name ms": the three costliest functions of `byFunction`, each time divided by `per`. */
export function costliest(byFunction, per = 1, digits = 0) {
  return byFunction
    .slice(0, 3)
    .map(([name, ms]) => `${name} ${(ms / per).toFixed(digits)}`)
    .join("; ");
}
