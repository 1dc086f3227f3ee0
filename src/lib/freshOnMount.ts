/**
 * Reads asked for ahead of the component that shows them (while its module loads,
 * or by the guard or shell drawn just before it): a reader mounting a moment
 * after such an answer takes it instead of asking again. Older answers are read
 * again on mounting, as before.
 */
export const FRESH_ANSWER_MS = 2_000;

/**
 * The answer of a read started ahead of its readers (see startRead) stays
 * theirs for longer: their code may take seconds to arrive and run on a busy
 * machine, and reading the page's largest answers again then only adds to it.
 */
export const AHEAD_ANSWER_MS = 10_000;

interface AnsweredQuery {
  state: { dataUpdatedAt: number; dataUpdateCount?: number };
}

// The query's count of answers once the read started ahead of it has answered.
const aheadAnswers = new WeakMap<object, number>();

/** Marks a query whose read has just been started ahead of its readers. */
export function markReadAhead(query: AnsweredQuery): void {
  aheadAnswers.set(query, (query.state.dataUpdateCount ?? 0) + 1);
}

/** `refetchOnMount` of such reads. */
export function refetchUnlessFresh(query: AnsweredQuery): boolean {
  const age = Date.now() - query.state.dataUpdatedAt;
  const aheadAnswer = aheadAnswers.get(query) === query.state.dataUpdateCount;
  return age >= (aheadAnswer ? AHEAD_ANSWER_MS : FRESH_ANSWER_MS);
}
