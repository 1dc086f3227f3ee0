/** Words for a punch's job-site result and for a shift's classification. */

const RESULT_LABELS: Record<string, string> = {
  inside: "Within job site",
  outside: "Outside job site",
  inaccurate: "Location accuracy insufficient",
  unconfigured: "Job-site location not configured",
};

export function punchResultLabel(result: string): string {
  return RESULT_LABELS[result] ?? "Location unavailable";
}

/** "code — description", or the given words for an unclassified shift. */
export function classificationLabel(code: string | null, description: string | null, unclassified: string): string {
  return code ? `${code} — ${description ?? ""}` : unclassified;
}
