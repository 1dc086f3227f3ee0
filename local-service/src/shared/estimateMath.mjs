// The estimate calculation, exact to the cent: every typed amount is read as a
// decimal fraction of BigInts and every result is rounded once, half up, to a
// whole cent. The rule, in order:
//
//   unit price  manual and labor lines: the typed dollars; "supplier": the chosen
//               product's price; "auto": the lowest price among the products whose
//               unit and specification key equal the line's (case aside), of the
//               estimate's one supplier under the "single" strategy. A line
//               without a key, or without a match, has a missing price and costs 0.
//   line cost   quantity × unit price
//   cost        the sum of the line costs
//   discount    "fixed": the typed dollars; "percent": cost × percent; never more than the subtotal
//   overhead    cost × overhead percent, when enabled
//   profit      (cost + overhead) × percent ("markup"), or × p ÷ (100 − p) ("margin"), when enabled
//   subtotal    cost + overhead + profit (before the discount)
//   tax         the taxable lines' share of (subtotal − discount) × tax percent
//   total       subtotal − discount + tax
//
// A line's selling amount is its share of (subtotal − discount), which older
// documents print. Typed quantities and prices stay within MAX_QUANTITY and
// MAX_DOLLARS, and no line amount or total may pass MAX_CENTS.
import { MAX_CENTS, MAX_DOLLARS, MAX_QUANTITY, fieldError, validationFailure, valueError } from "../validation.mjs";

const DECIMAL = /^\d+(\.\d+)?$/;

/** A typed decimal as an exact fraction {n, d} (d a power of ten); null when it is not one. */
export function parseDecimal(text) {
  const value = String(text ?? "").trim();
  if (!DECIMAL.test(value)) return null;
  const [whole, fraction = ""] = value.split(".");
  return { n: BigInt(whole + fraction), d: 10n ** BigInt(fraction.length), places: fraction.length };
}

/** n ÷ d rounded half up (n, d ≥ 0; d > 0). */
export function roundHalfUp(n, d) {
  return (2n * n + d) / (2n * d);
}

/**
 * a × b ÷ d rounded half up, for the per-line figures: in plain integers while
 * every intermediate stays below 2^53 (exact there), in BigInt beyond.
 */
function productRounded(a, b, d) {
  const twice = 2 * Number(a) * Number(b) + Number(d);
  if (Number.isSafeInteger(twice) && Number.isSafeInteger(2 * Number(d))) return BigInt(Math.floor(twice / (2 * Number(d))));
  return roundHalfUp(a * b, d);
}

/** @type {[field: string, places: number, max: bigint | number][]} */
const DRAFT_NUMBERS = [
  ["profit_percent", 3, 1000n],
  ["overhead_percent", 3, 1000n],
  ["tax_percent", 6, 100n],
];
/** @type {[field: string, places: number, max: number][]} */
const LINE_NUMBERS = [
  ["quantity", 4, MAX_QUANTITY],
  ["unit_price", 2, MAX_DOLLARS],
];
const MAX_CENTS_TEXT = (MAX_CENTS / 100).toLocaleString("en-US", { style: "currency", currency: "USD" });

/**
 * Pushes the 422 error of a typed decimal (negative, not a decimal, too many places, above `max`), if any.
 * `max` is a whole bound (BigInt) or a decimal number.
 */
export function checkDecimal(errors, loc, text, places, max) {
  const value = parseDecimal(text);
  const bound =
    max === null || max === undefined ? null : typeof max === "bigint" ? { n: max, d: 1n } : parseDecimal(String(max));
  if (typeof text === "string" && /^\s*-/.test(text) && parseDecimal(text.trim().slice(1))) {
    errors.push(fieldError(loc, "greater_than_equal", "Input should be greater than or equal to 0", { ge: 0 }));
  } else if (value === null) {
    errors.push(fieldError(loc, "decimal_parsing", "Input should be a valid decimal"));
  } else if (value.places > places) {
    errors.push(
      fieldError(loc, "decimal_max_places", `Decimal input should have no more than ${places} decimal places`, {
        decimal_places: places,
      }),
    );
  } else if (bound !== null && value.n * bound.d > bound.n * value.d) {
    errors.push(fieldError(loc, "less_than_equal", `Input should be less than or equal to ${max}`, { le: Number(max) }));
  }
}

/** The 422 errors of a draft's typed amounts, with their field locations. */
export function draftAmountErrors(draft) {
  const errors = [];
  for (const [field, places, max] of DRAFT_NUMBERS) checkDecimal(errors, ["body", field], draft[field], places, max);
  checkDecimal(errors, ["body", "discount"], draft.discount, 2, draft.discount_mode === "percent" ? 100n : MAX_DOLLARS);
  if (draft.profit_mode === "margin" && draft.profit_enabled !== false) {
    const profit = parseDecimal(draft.profit_percent);
    if (profit && profit.n >= 100n * profit.d)
      errors.push(fieldError(["body", "profit_percent"], "less_than", "Input should be less than 100", { lt: 100 }));
  }
  draft.lines.forEach((line, index) => {
    for (const [field, places, max] of LINE_NUMBERS)
      checkDecimal(errors, ["body", "lines", index, field], line[field], places, max);
  });
  return errors;
}

const matchKey = (unit, key) => `${String(unit ?? "").toLowerCase()}\u0000${String(key ?? "").toLowerCase()}`;

/** Products by unit and specification key (case aside), so that each line looks its price up once. */
function productIndex(products) {
  const index = new Map();
  for (const product of products) {
    if (!product.equivalence_key) continue;
    const key = matchKey(product.unit, product.equivalence_key);
    const list = index.get(key);
    if (list) list.push(product);
    else index.set(key, [product]);
  }
  return index;
}

function resolvePrice(line, draft, prices) {
  const priced = (product) => ({
    cents: BigInt(product.price_cents),
    product,
    supplier: prices.suppliers.get(product.supplier_id),
  });
  if (line.kind === "labor" || line.source === "manual") {
    const typed = parseDecimal(line.unit_price);
    return { cents: (typed.n * 100n) / typed.d };
  }
  if (line.source === "supplier") {
    const product = prices.byId.get(line.product_id);
    return product ? priced(product) : null;
  }
  if (!line.equivalence_key) return null;
  const candidates = (prices.byKey.get(matchKey(line.unit, line.equivalence_key)) ?? []).filter(
    (product) => draft.strategy !== "single" || product.supplier_id === draft.supplier_id,
  );
  if (candidates.length === 0) return null;
  return priced(candidates.reduce((best, product) => (product.price_cents < best.price_cents ? product : best)));
}

const percentOf = (amount, percent) => roundHalfUp(amount * percent.n, 100n * percent.d);
const centsText = (cents) => {
  const whole = cents / 100n;
  const rest = String(cents % 100n)
    .padStart(2, "0")
    .replace(/0+$/, "");
  return rest ? `${whole}.${rest}` : String(whole);
};

/**
 * What a calculation looks prices up in: build it once for several calculations on
 * the same products and suppliers (prices are read from the products when used).
 */
export function priceBook(products, supplierList) {
  return {
    suppliers: new Map(supplierList.map((supplier) => [supplier.id, supplier])),
    byId: new Map(products.map((product) => [product.id, product])),
    byKey: productIndex(products),
  };
}

/**
 * The snapshot of a draft whose amounts passed `draftAmountErrors`: the draft's
 * fields, each line with its resolved price and amounts, the totals and the
 * lines without a price. `products` and `suppliers` are the business's;
 * `prices`, their priceBook when already built.
 */
export function calculateEstimate(draft, products, supplierList, prices = priceBook(products, supplierList)) {
  const lines = draft.lines.map((line) => {
    const price = resolvePrice(line, draft, prices);
    const quantity = parseDecimal(line.quantity);
    const cost = price ? productRounded(quantity.n, price.cents, quantity.d) : 0n;
    return { line, price, cost };
  });
  const cost = lines.reduce((sum, entry) => sum + entry.cost, 0n);
  const taxableCost = lines.reduce((sum, entry) => sum + (entry.line.taxable ? entry.cost : 0n), 0n);
  const overhead = draft.overhead_enabled ? percentOf(cost, parseDecimal(draft.overhead_percent)) : 0n;
  const profitBase = cost + overhead;
  const profitPercent = parseDecimal(draft.profit_percent);
  let profit = 0n;
  if (draft.profit_enabled !== false) {
    profit =
      draft.profit_mode === "margin"
        ? roundHalfUp(profitBase * profitPercent.n, 100n * profitPercent.d - profitPercent.n)
        : percentOf(profitBase, profitPercent);
  }
  const subtotal = cost + overhead + profit;
  const discountText = parseDecimal(draft.discount);
  let discount = 0n;
  if (draft.discount_mode === "fixed") discount = roundHalfUp(discountText.n * 100n, discountText.d);
  else if (draft.discount_mode === "percent") discount = percentOf(cost, discountText);
  if (discount > subtotal) discount = subtotal;
  const afterDiscount = subtotal - discount;
  const tax = parseDecimal(draft.tax_percent);
  const taxCents = cost === 0n ? 0n : roundHalfUp(taxableCost * afterDiscount * tax.n, cost * 100n * tax.d);
  const { expected_version: _version, lines: _lines, ...fields } = draft;
  const snapshotLines = lines.map(({ line, price, cost: lineCost }) => {
    const calculated = {
      kind: line.kind,
      description: line.description,
      quantity: line.quantity,
      unit: line.unit,
      unit_price: price ? centsText(price.cents) : line.unit_price,
      taxable: line.taxable,
      source: line.source,
      equivalence_key: line.equivalence_key,
      product_id: line.product_id,
      cost_cents: Number(lineCost),
      selling_cents: Number(cost === 0n ? 0n : productRounded(lineCost, afterDiscount, cost)),
      missing_price: price === null,
    };
    if (price?.supplier)
      Object.assign(calculated, { supplier_name: price.supplier.name, supplier_abbreviation: price.supplier.abbreviation });
    if (price?.product) calculated.sku = price.product.sku;
    return calculated;
  });
  return {
    ...fields,
    lines: snapshotLines,
    totals: {
      cost_cents: Number(cost),
      discount_cents: Number(discount),
      overhead_cents: Number(overhead),
      subtotal_cents: Number(subtotal),
      tax_cents: Number(taxCents),
      total_cents: Number(afterDiscount + taxCents),
    },
    missing_lines: snapshotLines.flatMap((line, index) =>
      line.missing_price ? [{ line: index + 1, description: line.description }] : [],
    ),
  };
}

export function refuseDraftAmounts(draft) {
  const errors = draftAmountErrors(draft);
  if (errors.length) throw validationFailure(errors);
}

/**
 * Refuses a calculation whose line amounts or totals pass MAX_CENTS, which typed amounts within their
 * own limits can still reach (a large quantity at a large price): the service keeps no larger figure.
 */
export function refuseOutsizedFigures(snapshot) {
  const errors = [];
  snapshot.lines.forEach((line, index) => {
    if (line.cost_cents > MAX_CENTS) {
      errors.push(valueError(["body", "lines", index, "quantity"], `The line amount must be at most ${MAX_CENTS_TEXT}.`));
    }
  });
  const { subtotal_cents: subtotal, total_cents: total } = snapshot.totals;
  if (errors.length === 0 && Math.max(subtotal, total) > MAX_CENTS) {
    errors.push(valueError(["body", "total"], `The estimate total must be at most ${MAX_CENTS_TEXT}.`));
  }
  if (errors.length) throw validationFailure(errors);
}
