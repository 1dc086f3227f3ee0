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
