import type { ReactNode } from "react";

/** A success message above or inside a form. */
export function Notice({ children }: { children: ReactNode }) {
  return <div className="mb-5 rounded-lg border border-green-200 bg-green-50 px-4 py-3 text-sm text-green-800">{children}</div>;
}

/** A failure message above or inside a form. Callers that announce it wrap it in role="alert". */
export function ErrorNotice({ children }: { children: ReactNode }) {
  return <div className="mb-5 rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">{children}</div>;
}
