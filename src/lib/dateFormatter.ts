/**
 * Shared date formatters. Building an `Intl.DateTimeFormat` costs far more
 * than using one, and long lists and grids format the same few patterns over
 * and over, so each locale and option set is built once.
 */
const formatters = new Map<string, Intl.DateTimeFormat>();

export function dateFormatter(locale: string | string[] | undefined, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = JSON.stringify([locale ?? null, options]);
  let cached = formatters.get(key);
  if (!cached) {
    cached = new Intl.DateTimeFormat(locale, options);
    formatters.set(key, cached);
  }
  return cached;
}
