// The announcements inbox: a page of its own and, floating, the shell's popover.
import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { X } from "lucide-react";
import { ErrorNotice, secondaryButtonClass } from "@/components/form";
import { PageFrame } from "@/components/PageFrame";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { announcementPreferencesQueryOptions, announcementsQueryOptions } from "./api/announcementsApi";
import { TRY_AGAIN, announcementWrites } from "./api/announcementWrites";
import { nextOffset, previousOffset } from "./lib/announcementView";
import { AnnouncementCard } from "./components/AnnouncementCard";
import { AnnouncementPreferencesCard } from "./components/AnnouncementPreferencesCard";

export {
  ANNOUNCEMENTS_QUERY_KEY,
  getAnnouncementPreferences,
  getAnnouncements,
  getUnreadAnnouncements,
  setAnnouncementReceipt,
  updateAnnouncementPreferences,
  type Announcement,
  type AnnouncementPreferences,
  type UnreadAnnouncements,
} from "./api/announcementsApi";

export function AnnouncementsPage({ floating = false, onClose }: { floating?: boolean; onClose?: () => void }) {
  const [history, setHistory] = useState(false);
  const [offset, setOffset] = useState(0);

  const list = useQuery(announcementsQueryOptions(history, offset));
  const preferences = useQuery({ ...announcementPreferencesQueryOptions(), enabled: !history });

  const receipt = useResourceWrite(announcementWrites.receipt);
  const preferenceChange = useResourceWrite(announcementWrites.preferences);

  const switchView = () => {
    setHistory((value) => !value);
    setOffset(0);
  };

  // One line per failed operation, in this order; a failure without a text of its own still shows.
  const readFailure = (read: { isError: boolean; error: unknown }) => (read.isError ? errorText(read.error, TRY_AGAIN) : null);
  const failures = [readFailure(list), receipt.error, history ? null : readFailure(preferences), preferenceChange.error];
  const errors = failures.flatMap((text, index) => (text === null ? [] : [{ key: index, text }]));
  const page = list.data ?? [];
  const previous = previousOffset(offset);
  const next = list.data ? nextOffset(offset, page.length) : null;
  const Heading = floating ? "h2" : "h1";
  const preferencesCard = (
    <AnnouncementPreferencesCard
      heading={!floating}
      preferences={preferences.data}
      saving={preferenceChange.isPending}
      onChange={(value) => void preferenceChange.run(value)}
    />
  );

  const content = (
    <div className={floating ? "space-y-3 p-4" : "space-y-4"}>
      <div className="flex flex-wrap items-center gap-2">
        <Heading
          className={floating ? "flex-1 text-base font-semibold" : "flex-1 text-2xl font-semibold tracking-tight sm:text-4xl"}
        >
          {history ? "Announcement History" : "Announcements"}
        </Heading>
        <button type="button" className={secondaryButtonClass} onClick={switchView}>
          {history ? "Back" : "History"}
        </button>
        {onClose && (
          <button
            type="button"
            aria-label="Close announcements"
            onClick={onClose}
            className="rounded-md p-2 text-graphite hover:bg-linen"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        )}
      </div>
      {!floating && !history && preferencesCard}
      {list.isPending && <p className="text-sm text-graphite">Loading announcements…</p>}
      {errors.map((line) => (
        <ErrorNotice key={line.key}>{line.text}</ErrorNotice>
      ))}
      {list.data && page.length === 0 && (
        <p className="text-sm text-graphite">{history ? "No announcement history yet." : "No current announcements."}</p>
      )}
      {page.length > 0 && (
        <div className="space-y-3">
          {page.map((announcement) => (
            <AnnouncementCard
              key={announcement.id}
              announcement={announcement}
              saving={receipt.isPending}
              onReceipt={(action) => void receipt.run({ id: announcement.id, action })}
              onNavigate={onClose}
            />
          ))}
        </div>
      )}
      {floating && !history && (
        <details className="rounded-xl border border-ink/10">
          <summary className="cursor-pointer px-4 py-2 text-sm font-semibold">Notification preferences</summary>
          {preferencesCard}
        </details>
      )}
      {(previous !== null || next !== null) && (
        <div className="flex gap-2">
          {previous !== null && (
            <button type="button" className={secondaryButtonClass} onClick={() => setOffset(previous)}>
              Previous
            </button>
          )}
          {next !== null && (
            <button type="button" className={secondaryButtonClass} onClick={() => setOffset(next)}>
              Next
            </button>
          )}
        </div>
      )}
    </div>
  );
  return floating ? content : <PageFrame>{content}</PageFrame>;
}
