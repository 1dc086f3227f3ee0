// Money as the service sends it (integer cents in fields ending in `_cents`), shown as US dollars.

const DOLLARS = new Intl.NumberFormat("en-US", {
  style: "currency",
  currency: "USD",
  minimumFractionDigits: 0,
  maximumFractionDigits: 0,
});

/**
 * Integer cents as US dollars. Dollars and cents are split with integer
 * arithmetic (BigInt past the safe range), so no amount is rounded on the way.
 */
export function formatCents(cents: number): string {
  const whole = BigInt(Math.trunc(cents));
  const negative = whole < 0n;
  const magnitude = negative ? -whole : whole;
  const dollars = DOLLARS.format(magnitude / 100n);
  const rest = String(magnitude % 100n).padStart(2, "0");
  return `${negative ? "-" : ""}${dollars}.${rest}`;
}

/** Whole cents as the shortest decimal dollar text: 1250 gives "12.5", 700 gives "7". */
export function centsToDecimalText(cents: number): string {
  const negative = cents < 0;
  const magnitude = Math.abs(Math.trunc(cents));
  const dollars = Math.floor(magnitude / 100);
  const rest = String(magnitude % 100)
    .padStart(2, "0")
    .replace(/0+$/, "");
  return `${negative ? "-" : ""}${dollars}${rest ? `.${rest}` : ""}`;
}
