/**
 * Turns the `detail` of a service error answer into the sentence shown to the
 * user: plain texts, `{message}` objects and lists of validation errors.
 */

/** One validation error as the service reports it. */
export interface ApiValidationError {
  loc?: Array<string | number>;
  type?: string;
  msg?: string;
  ctx?: { decimal_places?: number } & Record<string, unknown>;
}

/** The legal-acceptance demand sent with status 428. */
export interface LegalAcceptanceDetail {
  code: "legal_acceptance_required";
  required_versions: { terms: string; privacy: string; eula: string };
}

export type ApiErrorDetail = string | ApiValidationError[] | { message: string } | LegalAcceptanceDetail;

const FIELD_LABELS: Record<string, string> = {
  tax_percent: "Tax Rate",
  profit_percent: "Profit",
  overhead_percent: "Overhead",
  unit_price: "Unit Price",
  full_name: "Employee Name",
  project_id: "Project",
  expected_version: "Version",
};

const LOCATION_ROOTS = new Set(["body", "query", "path"]);

const EMPTY_LIST_TEXT = "Please check the highlighted values and try again.";
const UNREADABLE_DETAIL_TEXT = "The action could not be completed. Please check your information and try again.";

function titleCase(text: string): string {
  return text.replace(/_/g, " ").replace(/(^|\s)(\S)/g, (_, space: string, first: string) => space + first.toUpperCase());
}

function entryLabel(entry: unknown): string {
  if (typeof entry === "number" && Number.isInteger(entry)) return `Line ${entry + 1}`;
  const text = String(entry);
  if (text === "lines") return "";
  if (Object.hasOwn(FIELD_LABELS, text)) return FIELD_LABELS[text];
  return titleCase(text);
}

function formatValidationError(element: unknown): string {
  if (typeof element !== "object" || element === null) return "";
  const error = element as ApiValidationError;
  const path = (Array.isArray(error.loc) ? error.loc : []).filter((entry) => !LOCATION_ROOTS.has(String(entry)));
  const label = path.map(entryLabel).filter(Boolean).join(" · ") || "This Field";

  if (error.type === "decimal_max_places") {
    const stated = error.ctx?.decimal_places;
    const places = stated !== undefined && stated !== null ? stated : path.map(String).includes("tax_percent") ? 6 : 3;
    return `${label}: use no more than ${places} decimal places.`;
  }
  if (error.type === "missing" || error.type === "string_too_short") return `${label} is required.`;
  const message = typeof error.msg === "string" ? error.msg : "Please check this value.";
  return `${label}: ${message.replace(/^Value error, /, "")}`;
}

/** The user-facing text for an error detail; possibly empty. */
export function formatApiDetail(detail: unknown): string {
  if (detail === null || detail === undefined) return "";
  if (typeof detail === "string") return detail;
  if (Array.isArray(detail)) {
    const text = detail.map(formatValidationError).filter(Boolean).join(" ");
    return text || EMPTY_LIST_TEXT;
  }
  if (typeof detail === "object" && typeof (detail as { message?: unknown }).message === "string") {
    return (detail as { message: string }).message;
  }
  return UNREADABLE_DETAIL_TEXT;
}
