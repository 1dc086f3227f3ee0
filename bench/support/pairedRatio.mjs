// The ratio of two programs measured in the same rounds, round by round: on a
// shared machine a slow round slows both, so the per-round ratio varies far
// less than either program's own times, and its median can show a difference
// of a few percent that two medians taken apart cannot.
//
// The interval is a percentile bootstrap of that median (rounds drawn again
// with replacement), from a fixed seed so that one set of rounds always prints
// the same interval.

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const mid = s.length >> 1;
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
};

// mulberry32: small, fast and good enough to draw rounds.
function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * a[i] and b[i] are the two programs' times in round i.
 * Returns the median of a[i] / b[i] and its 95 % interval.
 */
export function pairedRatio(a, b, { resamples = 10000, seed = 1 } = {}) {
  if (a.length !== b.length || a.length === 0) throw new Error("paired rounds need the same, non-zero number of times");
  const ratios = a.map((x, i) => x / b[i]);
  const random = seededRandom(seed);
  const medians = new Float64Array(resamples);
  const draw = new Array(ratios.length);
  for (let r = 0; r < resamples; r += 1) {
    for (let i = 0; i < draw.length; i += 1) draw[i] = ratios[Math.floor(random() * ratios.length)];
    medians[r] = median(draw);
  }
  medians.sort();
  return {
    median: median(ratios),
    low: medians[Math.floor(0.025 * (resamples - 1))],
    high: medians[Math.ceil(0.975 * (resamples - 1))],
    rounds: ratios.length,
  };
}
