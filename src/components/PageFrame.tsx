import type { ReactNode } from "react";
import { PageHeader } from "./PageHeader";

export interface PageFrameProps {
  title?: ReactNode;
  titleAccessory?: ReactNode;
  actions?: ReactNode;
  /** The header's own row under the title: filters, tabs, a summary line. */
  headerContent?: ReactNode;
  compact?: boolean;
  /** "narrow" keeps a page of one short column to a reading width; it still starts where every page starts. */
  width?: "full" | "narrow";
  children?: ReactNode;
}

const present = (node: ReactNode) => node !== undefined && node !== null && node !== false;

/**
 * The frame of every page: side padding, one maximum width, the page header and
 * the page's blocks below it. Every page starts at the same inset because none
 * pads itself. The room below the last block is taller than the scroll-to-top
 * button and its margin, so the button never hides the end of a page.
 */
export function PageFrame({
  title,
  titleAccessory,
  actions,
  headerContent,
  compact = false,
  width = "full",
  children,
}: PageFrameProps) {
  const header = present(title) || present(actions) || present(headerContent);
  // A page without a header starts as low as the header's own top padding would put it.
  const top = header && !compact ? "" : "pt-8 sm:pt-10";
  const content = (
    <>
      {header && (
        <PageHeader title={title} titleAccessory={titleAccessory} actions={actions} compact={compact}>
          {headerContent}
        </PageHeader>
      )}
      <div data-page-body="" className="space-y-6">
        {children}
      </div>
    </>
  );
  return (
    <div data-page-frame="" className={`mx-auto w-full max-w-[96rem] min-w-0 px-4 pb-24 sm:px-6 lg:px-8 ${top}`.trim()}>
      {width === "narrow" ? <div className="max-w-xl">{content}</div> : content}
    </div>
  );
}
