/**
 * Settles once `promise` has, or after `ms` if that comes first; never
 * rejects. For a wait that may be given up on quietly: what was waited for
 * goes on, and whoever needs its outcome reads it elsewhere.
 */
export function settledOrAfter(promise: Promise<unknown>, ms: number): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    const done = () => {
      clearTimeout(timer);
      resolve();
    };
    promise.then(done, done);
  });
}
