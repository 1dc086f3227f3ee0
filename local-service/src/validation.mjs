// Request validation in the service's own 422 shape: `{detail: [{loc, type, msg, ctx?}]}`,
// where `loc` starts with "body", "query" or "path" and names the field (and list
// index) at fault. Routes declare their fields with the builders of `t` and get
// back only the declared fields, cleaned (trimmed, coerced for queries); fields a
// schema does not declare are ignored.
//
//   const BUSINESS = {
//     name: t.string({ required: true, trim: true, min: 1, max: 255 }),
//     work_days: t.list(t.integer({ min: 0, max: 6 })),
//     status: t.enum(["open", "closed"]),
//   };
//   const input = validate(BUSINESS, body);                 // throws a 422 HttpError
//   const patch = validate(BUSINESS, body, { partial: true }); // nothing required
import { HttpError } from "./http.mjs";

const MISSING = Symbol("missing");
const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const TIME = /^([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?$/;
const DATETIME = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:?\d{2})?$/;
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
// What a reader cannot see: white space, controls, format characters (zero-width space and joiners,
// word joiner, byte-order mark, direction marks, embeddings, overrides and isolates, soft hyphen),
// variation selectors, and the fillers and blank pattern that draw as nothing.
const INVISIBLE = /[\s\p{Cc}\p{Cf}\p{Zs}\u115F\u1160\u2800\u3164\uFFA0]|\p{Variation_Selector}|\u034F|\u17B4|\u17B5/gu;
// Half of a surrogate pair without its other half: no character at all, and not storable as UTF-8.
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

/** The most hours one task may hold (estimated or actual). */
export const MAX_TASK_HOURS = 10_000;
/** The largest amount of dollars a user may type (nine whole digits and cents). */
export const MAX_DOLLARS = 999_999_999.99;
/** The largest quantity a user may type (nine whole digits, four decimals). */
export const MAX_QUANTITY = 999_999_999.9999;
/** The largest figure in cents the service works out; far below 2^53, so every cents value is an exact JSON number. */
export const MAX_CENTS = 99_999_999_999_999;

/** True when nothing a reader could see is left once white space and invisible characters are taken out. */
export function isBlankText(text) {
  return text.replace(INVISIBLE, "") === "";
}

/** True when the text holds half of a surrogate pair alone. */
export function hasLoneSurrogate(text) {
  return LONE_SURROGATE.test(text);
}

/** One validation error; `loc` is the full location, e.g. ["body", "lines", 0, "qty"]. */
export function fieldError(loc, type, msg, ctx) {
  return ctx === undefined ? { loc, type, msg } : { loc, type, msg, ctx };
}

/** A value the service refuses, in its own words: type "value_error", the message after "Value error, ". */
export function valueError(loc, message) {
  return fieldError(loc, "value_error", `Value error, ${message}`);
}

/** A required field left out. */
export function missingField(loc) {
  return fieldError(loc, "missing", "Field required");
}

/** The 422 answer for a list of errors, thrown from a route. */
export function validationFailure(errors) {
  return new HttpError(422, errors);
}

/** The 422 answer for one refused value: `throw unprocessable(["body", "title"], "Choose another title")`. */
export function unprocessable(loc, message) {
  return validationFailure([valueError(loc, message)]);
}

function quoteList(values) {
  const quoted = values.map((value) => `'${value}'`);
  return quoted.length <= 1 ? quoted.join("") : `${quoted.slice(0, -1).join(", ")} or ${quoted.at(-1)}`;
}

function isDate(text) {
  const match = DATE.exec(text);
  if (!match) return false;
  const [, year, month, day] = match.map(Number);
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

let knownZones = null;
function isTimeZone(text) {
  knownZones ??= new Set([...Intl.supportedValuesOf("timeZone"), "UTC", "Etc/UTC"]);
  return knownZones.has(text);
}

// A rule checks one present value: it pushes errors and returns the cleaned value.
// `coerce` is true for query and path values, which always arrive as text. Its
// options also keep an enum's `values`, a list's `item` rule and an object's
// `fields`, for tests that build a request from a schema.
function rule(kind, options, check) {
  return { kind, required: options.required === true, nullable: options.nullable === true, options, check };
}

function range(value, options, loc, errors) {
  /** @type {[key: string, holds: (value: number, bound: number) => boolean, type: string, words: string][]} */
  const bounds = [
    ["min", (v, b) => v >= b, "greater_than_equal", "greater than or equal to"],
    ["gt", (v, b) => v > b, "greater_than", "greater than"],
    ["max", (v, b) => v <= b, "less_than_equal", "less than or equal to"],
    ["lt", (v, b) => v < b, "less_than", "less than"],
  ];
  for (const [key, holds, type, words] of bounds) {
    if (options[key] !== undefined && !holds(value, options[key])) {
      errors.push(
        fieldError(loc, type, `Input should be ${words} ${options[key]}`, {
          [key === "min" ? "ge" : key === "max" ? "le" : key]: options[key],
        }),
      );
      return;
    }
  }
}

function decimalPlaces(number) {
  const [, fraction = ""] = String(number).split(".");
  return /e-/.test(String(number)) ? Infinity : fraction.length;
}

function numberRule(kind, options) {
  return rule(kind, options, (value, loc, errors, coerce) => {
    let number = value;
    if (coerce && typeof value === "string" && value.trim() !== "") number = Number(value);
    const integer = kind === "integer";
    if (typeof number !== "number" || !Number.isFinite(number) || typeof value === "boolean") {
      errors.push(
        fieldError(loc, integer ? "int_type" : "float_type", `Input should be a valid ${integer ? "integer" : "number"}`),
      );
      return value;
    }
    if (integer && !Number.isInteger(number)) {
      errors.push(fieldError(loc, "int_from_float", "Input should be a valid integer, got a number with a fractional part"));
      return value;
    }
    if (options.places !== undefined && decimalPlaces(number) > options.places) {
      const msg = `Decimal input should have no more than ${options.places} decimal places`;
      errors.push(fieldError(loc, "decimal_max_places", msg, { decimal_places: options.places }));
      return value;
    }
    range(number, options, loc, errors);
    return number;
  });
}

export const t = {
  /**
   * Text: `trim`, `min`/`max` length (after trimming), `pattern`, `email`. A required text that
   * `isBlankText` finds blank is missing; a text with a lone surrogate is refused.
   */
  string: (options = {}) =>
    rule("string", options, (value, loc, errors) => {
      if (typeof value !== "string")
        return (errors.push(fieldError(loc, "string_type", "Input should be a valid string")), value);
      if (hasLoneSurrogate(value)) return (errors.push(valueError(loc, "Remove the broken character from this text.")), value);
      const text = options.trim ? value.trim() : value;
      // A required text must hold something a reader can see: invisible characters alone count as blank.
      if ((options.required || options.min >= 1) && isBlankText(text)) errors.push(missingField(loc));
      else if (options.min !== undefined && text.length < options.min) {
        const msg = options.min === 1 ? "Field required" : `String should have at least ${options.min} characters`;
        errors.push(fieldError(loc, options.min === 1 ? "missing" : "string_too_short", msg, { min_length: options.min }));
      } else if (options.max !== undefined && text.length > options.max) {
        errors.push(
          fieldError(loc, "string_too_long", `String should have at most ${options.max} characters`, { max_length: options.max }),
        );
      } else if (options.pattern && !options.pattern.test(text)) {
        errors.push(fieldError(loc, "string_pattern_mismatch", `String should match pattern '${options.pattern.source}'`));
      } else if (options.email && !EMAIL.test(text)) {
        errors.push(valueError(loc, "Enter a valid email address."));
      }
      return text;
    }),
  integer: (options = {}) => numberRule("integer", options),
  /** A number: `min`, `max` (inclusive), `gt`, `lt` (exclusive), `places` (most decimal places). */
  number: (options = {}) => numberRule("number", options),
  /** Hours of one task: 0 to `MAX_TASK_HOURS`. */
  hours: (options = {}) => numberRule("number", { min: 0, max: MAX_TASK_HOURS, ...options }),
  /** Dollars with cents, 0 to `MAX_DOLLARS`. */
  dollars: (options = {}) => numberRule("number", { min: 0, max: MAX_DOLLARS, places: 2, ...options }),
  /** A quantity, 0 to `MAX_QUANTITY`, at most four decimals. */
  quantity: (options = {}) => numberRule("number", { min: 0, max: MAX_QUANTITY, places: 4, ...options }),
  boolean: (options = {}) =>
    rule("boolean", options, (value, loc, errors, coerce) => {
      if (coerce && (value === "true" || value === "false")) return value === "true";
      if (typeof value !== "boolean") errors.push(fieldError(loc, "bool_type", "Input should be a valid boolean"));
      return value;
    }),
  /** One of the listed values. */
  enum: (values, options = {}) =>
    rule("enum", { ...options, values }, (value, loc, errors) => {
      if (!values.includes(value))
        errors.push(fieldError(loc, "literal_error", `Input should be ${quoteList(values)}`, { expected: quoteList(values) }));
      return value;
    }),
  /** A calendar date "YYYY-MM-DD". */
  date: (options = {}) =>
    rule("date", options, (value, loc, errors) => {
      if (typeof value !== "string" || !isDate(value)) {
        errors.push(fieldError(loc, "date_parsing", "Input should be a valid date in the format YYYY-MM-DD"));
      } else {
        range(value, options, loc, errors);
      }
      return value;
    }),
  /** An ISO 8601 instant. */
  datetime: (options = {}) =>
    rule("datetime", options, (value, loc, errors) => {
      if (typeof value !== "string" || !DATETIME.test(value) || Number.isNaN(Date.parse(value))) {
        errors.push(fieldError(loc, "datetime_parsing", "Input should be a valid datetime"));
      }
      return value;
    }),
  /** A time of day "HH:MM" or "HH:MM:SS". */
  time: (options = {}) =>
    rule("time", options, (value, loc, errors) => {
      if (typeof value !== "string" || !TIME.test(value))
        errors.push(fieldError(loc, "time_parsing", "Input should be a valid time"));
      return value;
    }),
  /** An IANA time zone name. */
  timezone: (options = {}) =>
    rule("timezone", options, (value, loc, errors) => {
      if (typeof value !== "string" || !isTimeZone(value)) errors.push(valueError(loc, "Unknown time zone"));
      return value;
    }),
  /** A list whose items follow `item`; `min`/`max` items. */
  list: (item, options = {}) =>
    rule("list", { ...options, item }, (value, loc, errors, coerce) => {
      if (!Array.isArray(value)) return (errors.push(fieldError(loc, "list_type", "Input should be a valid list")), value);
      if (options.min !== undefined && value.length < options.min) {
        errors.push(fieldError(loc, "too_short", `List should have at least ${options.min} items`, { min_length: options.min }));
      } else if (options.max !== undefined && value.length > options.max) {
        errors.push(fieldError(loc, "too_long", `List should have at most ${options.max} items`, { max_length: options.max }));
      }
      return value.map((entry, index) => checkValue(item, entry, [...loc, index], errors, coerce));
    }),
  /** A nested object with its own fields. */
  object: (fields, options = {}) =>
    rule("object", { ...options, fields }, (value, loc, errors, coerce) => {
      if (!isPlainObject(value)) return (errors.push(fieldError(loc, "dict_type", "Input should be a valid dictionary")), value);
      return checkFields(fields, value, loc, errors, { coerce });
    }),
  /** Any JSON object (kept as given). */
  dict: (options = {}) =>
    rule("dict", options, (value, loc, errors) => {
      if (!isPlainObject(value)) errors.push(fieldError(loc, "dict_type", "Input should be a valid dictionary"));
      return value;
    }),
  /** Anything (kept as given); useful for opaque state the service stores. */
  any: (options = {}) => rule("any", options, (value) => value),
};

function isPlainObject(value) {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

function checkValue(fieldRule, value, loc, errors, coerce) {
  if (value === null && fieldRule.nullable) return null;
  const before = errors.length;
  const cleaned = fieldRule.check(value, loc, errors, coerce);
  // A field with its own message replaces the generic ones with a single value error.
  if (fieldRule.options.message && errors.length > before && errors[before].type !== "missing") {
    errors.splice(before, errors.length - before, valueError(loc, fieldRule.options.message));
  }
  if (errors.length === before && fieldRule.options.refine) {
    const problem = fieldRule.options.refine(cleaned);
    if (problem) errors.push(valueError(loc, problem));
  }
  return cleaned;
}

function checkFields(fields, source, root, errors, { partial = false, coerce = false } = {}) {
  const value = {};
  for (const [name, fieldRule] of Object.entries(fields)) {
    const loc = [...root, name];
    const raw = readField(source, name);
    if (raw === MISSING || (coerce && raw === "")) {
      if (fieldRule.required && !partial) errors.push(missingField(loc));
      else if (fieldRule.options.default !== undefined && !partial) value[name] = structuredClone(fieldRule.options.default);
      continue;
    }
    value[name] = checkValue(fieldRule, raw, loc, errors, coerce);
  }
  return value;
}

function readField(source, name) {
  if (source instanceof URLSearchParams) return source.has(name) ? source.get(name) : MISSING;
  return Object.hasOwn(source, name) && source[name] !== undefined ? source[name] : MISSING;
}

/** The problems of a value against a schema, without throwing (for tests and composite checks). */
export function validationErrors(schema, input, { where = "body", partial = false } = {}) {
  const errors = [];
  validateInto(schema, input, { where, partial }, errors);
  return errors;
}

function validateInto(schema, input, { where, partial }, errors) {
  if (where === "body") {
    if (input === undefined) {
      const required = Object.values(schema).some((fieldRule) => fieldRule.required) && !partial;
      if (required) errors.push(missingField(["body"]));
      return {};
    }
    if (isPlainObject(input) && "__invalid_json" in input) {
      errors.push(fieldError(["body"], "json_invalid", "JSON decode error"));
      return {};
    }
    if (!isPlainObject(input)) {
      errors.push(fieldError(["body"], "model_type", "Input should be a valid dictionary or object to extract fields from"));
      return {};
    }
  }
  return checkFields(schema, input ?? {}, [where], errors, { partial, coerce: where !== "body" });
}

/**
 * The declared fields of `input`, cleaned; throws the 422 answer when any is
 * missing or wrong. `where` is "body", "query" (URLSearchParams) or "path".
 */
export function validate(schema, input, { where = "body", partial = false } = {}) {
  const errors = [];
  const value = validateInto(schema, input, { where, partial }, errors);
  if (errors.length > 0) throw validationFailure(errors);
  return value;
}
