/** The workspace the templates page opens on, kept in the browser between visits. */

export type TemplateScope = number | "all";

export const TEMPLATE_WORKSPACE_KEY = "project-velmora-project-templates-workspace";

/** "all", or a non-empty text with a finite numeric value; anything else is no choice. */
export function parseStoredWorkspace(raw: string | null): TemplateScope | null {
  if (raw === null) return null;
  if (raw === "all") return "all";
  if (raw.trim() === "") return null;
  const value = Number(raw);
  return Number.isFinite(value) ? value : null;
}

export function readStoredWorkspace(): TemplateScope | null {
  try {
    return parseStoredWorkspace(localStorage.getItem(TEMPLATE_WORKSPACE_KEY));
  } catch {
    return null;
  }
}

export function storeWorkspace(scope: TemplateScope): void {
  try {
    localStorage.setItem(TEMPLATE_WORKSPACE_KEY, String(scope));
  } catch {
    // storage unavailable: the choice lasts for this visit only
  }
}

/** The stored choice, else the primary business, else every business. */
export function resolveTemplateScope(stored: TemplateScope | null, primaryBusinessId: number | null | undefined): TemplateScope {
  return stored ?? primaryBusinessId ?? "all";
}
