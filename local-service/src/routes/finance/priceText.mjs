// Dollar prices typed as decimal text, turned into integer cents by string
// arithmetic: "1.005" is refused for its third decimal place, never rounded through a float.
import { t } from "../../validation.mjs";

const PRICE = /^\d{1,9}(\.\d{1,2})?$/;

export const PRICE_TEXT = t.string({ required: true, trim: true, max: 20, pattern: PRICE });

export function isPriceText(text) {
  return PRICE.test(String(text ?? "").trim());
}

export function priceToCents(text) {
  const [dollars, fraction = ""] = String(text).trim().split(".");
  return Number(dollars) * 100 + Number(fraction.padEnd(2, "0"));
}

/** Integer cents as the dollar text of a message: 123456 gives "$1,234.56". */
export function centsToDollars(cents) {
  const whole = Math.trunc(cents);
  const magnitude = Math.abs(whole);
  const dollars = String(Math.floor(magnitude / 100)).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  return `${whole < 0 ? "-" : ""}$${dollars}.${String(magnitude % 100).padStart(2, "0")}`;
}
