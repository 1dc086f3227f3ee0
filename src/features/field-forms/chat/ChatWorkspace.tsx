import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { useLocation, useSearchParams } from "react-router";
import { ErrorNotice } from "@/components/form";
import { useConfirmation } from "@/components/ConfirmDialog";
import { useChatPeople } from "@/records/chatPeople";
import { CHAT_POLL_MS } from "./chatApi";
import { ChatThread } from "./ChatThread";
import { ConversationList } from "./ConversationList";
import { NewDmMenu } from "./NewDmMenu";

export interface ChatWorkspaceProps {
  businessId: number;
  /** The peer of an opened chat notification of this business (null: its General channel). */
  notificationPeer?: number | null;
  onDirty?: (dirty: boolean) => void;
  /** The business choice shown in the header. */
  businessControl?: ReactNode;
}

const positiveInteger = (value: string | null) =>
  value !== null && /^[0-9]+$/.test(value) && Number(value) > 0 ? Number(value) : null;

/** The conversation the address asks for: undefined while a notification is still being resolved. */
function useRequestedConversation(notificationPeer: number | null | undefined): number | null | undefined {
  const [params] = useSearchParams();
  if (notificationPeer !== undefined) return notificationPeer !== null && notificationPeer > 0 ? notificationPeer : null;
  if (params.has("peerId")) return positiveInteger(params.get("peerId"));
  if (params.has("notificationId")) return undefined;
  return null;
}

/** One business's chat: the conversation list and the thread of the chosen conversation. */
export function ChatWorkspace({ businessId, notificationPeer, onDirty, businessControl }: ChatWorkspaceProps) {
  const requested = useRequestedConversation(notificationPeer);
  const [current, setCurrent] = useState<number | null | undefined>(requested);
  const [opened, setOpened] = useState<number[]>(() => (typeof requested === "number" ? [requested] : []));
  const [threadDirty, setThreadDirty] = useState(false);
  const { confirm, confirmation } = useConfirmation();
  const people = useChatPeople(businessId, { refetchInterval: CHAT_POLL_MS });
  const list = people.data?.people ?? [];

  const reportDirty = useCallback(
    (dirty: boolean) => {
      setThreadDirty(dirty);
      onDirty?.(dirty);
    },
    [onDirty],
  );

  const open = useCallback(
    (personId: number | null) => {
      if (personId !== null) setOpened((before) => (before.includes(personId) ? before : [...before, personId]));
      setCurrent(personId);
      reportDirty(false);
    },
    [reportDirty],
  );

  // A newly requested conversation (a notification opened while the page shows) opens as if chosen.
  // Opening the same notification again (a new navigation state) counts as a new request.
  const visit = (useLocation().state as { notificationOpen?: number } | null)?.notificationOpen;
  const lastRequested = useRef(`${requested}|${visit}`);
  useEffect(() => {
    if (`${requested}|${visit}` === lastRequested.current) return;
    lastRequested.current = `${requested}|${visit}`;
    if (requested !== undefined) open(requested);
  }, [requested, visit, open]);

  async function choose(personId: number | null) {
    if (personId === current) return;
    if (threadDirty && !(await confirm("Discard your unsent message and switch conversation?"))) return;
    open(personId);
  }

  const person = typeof current === "number" ? list.find((entry) => entry.id === current) : undefined;
  const threadTitle = current === null ? "General" : person ? person.name : "Conversation";
  const readOnly = typeof current === "number" && !person?.can_message;

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-center gap-3">
        {businessControl}
        {people.data?.may_initiate && <NewDmMenu people={list} onChoose={(personId) => void choose(personId)} />}
      </div>
      {people.isError && <ErrorNotice>Unable to refresh conversations.</ErrorNotice>}
      <div className="grid gap-4 md:grid-cols-[14rem_1fr]">
        <ConversationList people={list} opened={opened} current={current} onChoose={(personId) => void choose(personId)} />
        {current !== undefined && (
          <ChatThread
            key={current ?? "general"}
            businessId={businessId}
            peerId={current}
            title={threadTitle}
            readOnly={readOnly}
            onDirtyChange={reportDirty}
          />
        )}
      </div>
      {confirmation}
    </div>
  );
}
