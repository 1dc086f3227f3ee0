import { useCallback, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import type { ConsoleId } from "@/features/console/api/consoleRecords";
import { consoleAnnouncementsQuery } from "@/features/console/api/consoleQueries";
import { AnnouncementCard } from "./AnnouncementCard";
import { consoleSecondaryButtonClass } from "@/features/console/components/consoleStyles";

const PAGE_SIZE = 100;

/** The sent announcements, newest first, 100 to a page, with their delivery counts read again every 15 s. */
export function AnnouncementHistory() {
  const [offset, setOffset] = useState(0);
  const [openId, setOpenId] = useState<ConsoleId | null>(null);
  const history = useQuery(consoleAnnouncementsQuery(offset));
  const toggleDetails = useCallback((announcementId: ConsoleId) => {
    setOpenId((current) => (current === announcementId ? null : announcementId));
  }, []);

  return (
    <section aria-labelledby="announcement-history-title" className="mt-10">
      <h3 id="announcement-history-title" className="text-lg font-semibold text-ink">
        Announcement history
      </h3>
      <p className="mt-1 text-sm text-graphite">
        Delivered means fetched in the in-app inbox; Read means the user marked it read or dismissed it. No email or push is sent.
      </p>
      <div className="mt-4 space-y-4">
        {history.isPending && <p className="text-sm text-graphite">Loading history…</p>}
        {history.isError && <p className="text-sm text-danger">{history.error.message}</p>}
        {history.isSuccess && history.data.length === 0 && <p className="text-sm text-graphite">No announcements sent.</p>}
        {history.isSuccess &&
          history.data.map((announcement) => (
            <AnnouncementCard
              key={announcement.id}
              announcement={announcement}
              detailsOpen={openId === announcement.id}
              onToggleDetails={toggleDetails}
            />
          ))}
      </div>
      <div className="mt-4 flex flex-wrap gap-2">
        {offset > 0 && (
          <button
            type="button"
            className={consoleSecondaryButtonClass}
            onClick={() => setOffset((value) => Math.max(0, value - PAGE_SIZE))}
          >
            Previous
          </button>
        )}
        {history.data?.length === PAGE_SIZE && (
          <button type="button" className={consoleSecondaryButtonClass} onClick={() => setOffset((value) => value + PAGE_SIZE)}>
            Next
          </button>
        )}
      </div>
    </section>
  );
}
