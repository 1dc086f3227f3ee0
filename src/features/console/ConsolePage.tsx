// The operator console: its own frame outside the application shell, with a
// header, the section navigation and the section the path selects. The console
// checks no role itself; each section shows the service's refusal.
import { useCallback, useEffect, useState, type ReactNode } from "react";
import { Link, useLocation, useNavigate } from "react-router";
import { ArrowLeft } from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import type { ConsoleAccountDeletionRequest } from "./api/consoleRecords";
import { CONSOLE_HOME, CONSOLE_SECTIONS, sectionForPath, type ConsoleSectionKey } from "./lib/consoleSections";
import { handoffSearchText } from "./deletionRequests/lib/customerHandoff";
import { ConsoleAnnouncements } from "./announcements/components/ConsoleAnnouncements";
import { ConsoleCustomers } from "./customers/components/ConsoleCustomers";
import { ConsoleDeletionRequests } from "./deletionRequests/components/ConsoleDeletionRequests";
import { ConsoleImprovements } from "./improvements/components/ConsoleImprovements";
import { ConsoleReviews } from "./reviews/components/ConsoleReviews";
import { ConsoleScroller } from "./components/ConsoleScroller";
import { MissionControl } from "./components/MissionControl";

export { CONSOLE_SECTIONS, sectionForPath } from "./lib/consoleSections";
export { ConsoleDialog } from "./components/ConsoleDialog";

export function ConsolePage() {
  const location = useLocation();
  const navigate = useNavigate();
  const current = sectionForPath(location.pathname);
  // The hand-off search text lives as long as the console stays mounted.
  const [handoffSearch, setHandoffSearch] = useState("");

  useEffect(() => {
    if (current === null) navigate(CONSOLE_HOME, { replace: true });
  }, [current, navigate]);

  const openCustomerFromRequest = useCallback(
    (request: ConsoleAccountDeletionRequest) => {
      setHandoffSearch(handoffSearchText(request));
      navigate("/console/customers");
    },
    [navigate],
  );

  if (current === null) return null;

  const content: Record<ConsoleSectionKey, () => ReactNode> = {
    dashboard: () => <MissionControl />,
    announcements: () => <ConsoleAnnouncements />,
    reviews: () => <ConsoleReviews />,
    customers: () => <ConsoleCustomers initialSearch={handoffSearch} />,
    "deletion-requests": () => <ConsoleDeletionRequests onOpenCustomer={openCustomerFromRequest} />,
    improvements: () => <ConsoleImprovements />,
  };

  return (
    <div className="flex h-dvh flex-col bg-linen text-ink">
      <header className="flex shrink-0 items-center justify-between gap-4 border-b border-ink/10 bg-surface px-4 py-3 sm:px-6">
        <h1 className="text-xl font-semibold tracking-tight">Console</h1>
        <Link
          to="/app"
          className="inline-flex items-center gap-2 rounded-lg px-3 py-2 text-sm font-semibold text-ink transition hover:bg-linen"
        >
          <ArrowLeft aria-hidden="true" className="h-4 w-4" />
          Customer App
        </Link>
      </header>
      <div className="flex min-h-0 flex-1 flex-col md:flex-row">
        <nav
          aria-label="Console sections"
          className="flex shrink-0 gap-1 overflow-x-auto border-b border-ink/10 bg-surface p-2 md:w-60 md:flex-col md:overflow-x-visible md:border-r md:border-b-0 md:p-3"
        >
          {CONSOLE_SECTIONS.map(({ key, path, label, icon: Icon }) => {
            const active = key === current;
            return (
              <button
                key={key}
                type="button"
                aria-current={active ? "page" : undefined}
                onClick={() => navigate(path)}
                className={`inline-flex shrink-0 items-center gap-2 rounded-lg px-3 py-2 text-left text-sm font-semibold whitespace-nowrap transition ${
                  active ? "bg-sidebar text-sidebar-foreground" : "text-graphite hover:bg-linen"
                }`}
              >
                <Icon aria-hidden="true" className="h-4 w-4 shrink-0" />
                {label}
              </button>
            );
          })}
        </nav>
        <ConsoleScroller className="min-h-0 min-w-0 flex-1 overflow-y-auto">
          <PageFrame>{content[current]()}</PageFrame>
        </ConsoleScroller>
      </div>
    </div>
  );
}
