/** A year-month-day business date as month/day/year; any other text comes back unchanged. */
export function formatFinanceDate(text: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  return match ? `${match[2]}/${match[3]}/${match[1]}` : text;
}
