/** The notice after a lead calendar run. */
export function calendarSyncResultMessage(successes: number, failures: readonly string[]): string {
  if (failures.length > 0) return `${successes} synced; ${failures.length} failed. ${failures.join(" ")}`;
  if (successes === 0) return "Lead calendar is up to date.";
  return `${successes} lead calendar change${successes === 1 ? "" : "s"} synced.`;
}
