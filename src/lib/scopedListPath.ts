/**
 * The path of a workspace list: `business_id` for a business scope, then
 * `include_archived=true` when archived records are wanted (never "false"),
 * and no "?" at all when neither applies.
 */
export function scopedListPath(path: string, scope: number | "all" = "all", includeArchived = false): string {
  const query = new URLSearchParams();
  if (typeof scope === "number") query.set("business_id", String(scope));
  if (includeArchived) query.set("include_archived", "true");
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}
