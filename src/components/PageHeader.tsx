import type { ReactNode } from "react";

export interface PageHeaderProps {
  title?: ReactNode;
  titleAccessory?: ReactNode;
  actions?: ReactNode;
  children?: ReactNode;
  compact?: boolean;
}

/**
 * The header block at the top of a page. It is marked `data-page-header`, so
 * every button and select inside it takes the shared header control style.
 */
export function PageHeader({ title, titleAccessory, actions, children, compact = false }: PageHeaderProps) {
  const hasTitle = title !== undefined && title !== null && title !== false;
  const hasActions = actions !== undefined && actions !== null && actions !== false;
  const hasContent = children !== undefined && children !== null && children !== false;

  return (
    <header data-page-header="" className={compact ? "mb-6" : "mb-6 pt-8 sm:mb-8 sm:pt-10"}>
      {(hasTitle || hasActions) && (
        <div className="flex flex-wrap items-start gap-3">
          {hasTitle && (
            <div className="flex min-h-11 min-w-0 flex-1 flex-wrap items-center gap-3">
              <h1 className="min-w-0 text-2xl font-semibold tracking-tight break-words text-ink sm:text-4xl">{title}</h1>
              {titleAccessory}
            </div>
          )}
          {hasActions && (
            <div data-page-header-actions="" className="ml-auto flex w-full flex-wrap items-center justify-end gap-2 sm:w-auto">
              {actions}
            </div>
          )}
        </div>
      )}
      {hasContent && (
        <div data-page-header-content="" className="mt-3 flex flex-col gap-3">
          {children}
        </div>
      )}
    </header>
  );
}
