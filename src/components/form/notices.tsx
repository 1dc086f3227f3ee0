import type { ReactNode } from "react";

// Both notices are live regions, so a screen reader announces them as they appear.

/** A success message above or inside a form, announced politely. */
export function Notice({ children }: { children: ReactNode }) {
  return (
    <div role="status" className="mb-5 rounded-lg border border-green-200 bg-green-50 px-4 py-3 text-sm text-green-800">
      {children}
    </div>
  );
}

/** A failure message above or inside a form, announced at once. */
export function ErrorNotice({ children }: { children: ReactNode }) {
  return (
    <div role="alert" className="mb-5 rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">
      {children}
    </div>
  );
}
