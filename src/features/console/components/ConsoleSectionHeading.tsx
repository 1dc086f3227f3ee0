import type { ReactNode } from "react";

/** The title (and an optional line) at the top of a console section. */
export function ConsoleSectionHeading({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <header className="mb-6">
      <h2 className="text-2xl font-semibold text-ink">{title}</h2>
      {children && <p className="mt-1 text-sm text-graphite">{children}</p>}
    </header>
  );
}
