/**
 * Reads asked for ahead of the component that shows them (while its module loads,
 * or by the guard or shell drawn just before it): a reader mounting a moment
 * after such an answer takes it instead of asking again. Older answers are read
 * again on mounting, as before.
 */
export const FRESH_ANSWER_MS = 2_000;

/** `refetchOnMount` of such reads. */
export function refetchUnlessFresh(query: { state: { dataUpdatedAt: number } }): boolean {
  return Date.now() - query.state.dataUpdatedAt >= FRESH_ANSWER_MS;
}
