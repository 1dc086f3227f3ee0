import { useCallback, useEffect, useRef, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { useLocation, useSearchParams } from "react-router";
import { PageFrame } from "@/components/PageFrame";
import { ErrorNotice, formSelectClass } from "@/components/form";
import { useConfirmation } from "@/components/ConfirmDialog";
import { UnsavedWorkGuard } from "@/components/UnsavedWork";
import { useBusinesses } from "@/records/businesses";
import { ChatNotificationToggle } from "./ChatNotifications";
import { chatNotificationQueryOptions } from "./chatApi";
import { ChatWorkspace } from "./ChatWorkspace";
import { PreviousProjectConversation } from "./PreviousProjectConversation";

function positiveNumber(value: string | null): number | null {
  return value !== null && /^[0-9]+$/.test(value) && Number(value) > 0 ? Number(value) : null;
}

/** The chat page: the chosen business's conversations, and an earlier project chat when the address names one. */
export function ChatPage() {
  const [params] = useSearchParams();
  const notificationId = params.get("notificationId");
  const notification = useQuery({ ...chatNotificationQueryOptions(notificationId ?? ""), enabled: notificationId !== null });
  const businesses = useBusinesses();
  const { confirm, confirmation } = useConfirmation();
  const [chosen, setChosen] = useState<number | null>(null);
  const [dirty, setDirty] = useState(false);

  const list = businesses.data?.businesses ?? [];
  const owns = (id: number | null | undefined) => id != null && list.some((business) => business.id === id);
  const notified = notificationId !== null ? notification.data?.business_id : undefined;
  const requested = owns(notified)
    ? (notified as number)
    : owns(positiveNumber(params.get("businessId")))
      ? positiveNumber(params.get("businessId"))
      : null;
  const fallback = owns(businesses.data?.active_business_id)
    ? (businesses.data?.active_business_id as number)
    : (list[0]?.id ?? null);
  const shown = chosen ?? requested ?? fallback;

  // A notification of another business opened while the page shows: switch, after asking when a message is unsent.
  // Opening the same notification again (a new navigation state) counts as a new request.
  const visit = (useLocation().state as { notificationOpen?: number } | null)?.notificationOpen;
  const lastRequested = useRef(`${requested}|${visit}`);
  useEffect(() => {
    if (`${requested}|${visit}` === lastRequested.current) return;
    lastRequested.current = `${requested}|${visit}`;
    if (requested === null || requested === shown) return;
    let cancelled = false;
    void (async () => {
      if (dirty && !(await confirm("Discard your unsent message and open this Chat notification?"))) return;
      if (cancelled) return;
      setDirty(false);
      setChosen(requested);
    })();
    return () => {
      cancelled = true;
    };
  }, [requested, visit, shown, dirty, confirm]);

  async function switchBusiness(businessId: number) {
    if (dirty && !(await confirm("Discard your unsent message and switch business?"))) return;
    setDirty(false);
    setChosen(businessId);
  }

  const onDirty = useCallback((value: boolean) => setDirty(value), []);
  // A refused notification leaves the General channel of the business shown.
  const notificationPeer = notification.isError
    ? null
    : notified !== undefined && notified === shown
      ? (notification.data?.peer_id ?? null)
      : undefined;
  const legacyProjectId = positiveNumber(params.get("legacyProjectId"));

  const businessControl =
    list.length > 1 ? (
      <label className="flex items-center gap-2">
        <span className="sr-only">Workspace</span>
        <select
          className={formSelectClass}
          value={shown ?? ""}
          onChange={(event) => void switchBusiness(Number(event.target.value))}
        >
          {list.map((business) => (
            <option key={business.id} value={business.id}>
              {business.name}
            </option>
          ))}
        </select>
      </label>
    ) : list.length === 1 ? (
      <span className="font-medium">{list[0].name}</span>
    ) : null;

  return (
    <PageFrame title="Chat" actions={<ChatNotificationToggle />}>
      {notification.isError && <ErrorNotice>This Chat notification is not available for the signed-in account.</ErrorNotice>}
      {businesses.isError && <ErrorNotice>Unable to load businesses. Check your connection.</ErrorNotice>}
      {shown !== null && (
        <ChatWorkspace
          key={shown}
          businessId={shown}
          notificationPeer={notificationPeer}
          onDirty={onDirty}
          businessControl={businessControl}
        />
      )}
      {legacyProjectId !== null && <PreviousProjectConversation projectId={legacyProjectId} />}
      <UnsavedWorkGuard dirty={dirty} />
      {confirmation}
    </PageFrame>
  );
}
