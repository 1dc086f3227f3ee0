/**
 * Maps a list through an asynchronous call with at most `limit` calls in
 * flight, keeping the answers in the order of the list. Used where a page must
 * read many records one by one and must not flood the service or the bridge.
 */
export async function mapInBatches<T, R>(
  items: readonly T[],
  limit: number,
  call: (item: T, index: number) => Promise<R>,
): Promise<R[]> {
  const answers = new Array<R>(items.length);
  let next = 0;
  let failed = false;
  async function worker() {
    while (!failed && next < items.length) {
      const index = next++;
      try {
        answers[index] = await call(items[index], index);
      } catch (failure) {
        // The other workers stop taking new items once one call has failed.
        failed = true;
        throw failure;
      }
    }
  }
  const workers = Array.from({ length: Math.min(Math.max(1, limit), items.length) }, worker);
  await Promise.all(workers);
  return answers;
}
