import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { useLocation, useSearchParams } from "react-router";
import { Plus } from "lucide-react";
import { ErrorNotice, formButtonClass } from "@/components/form";
import { useConfirmation } from "@/components/ConfirmDialog";
import { titleCase } from "@/components/UnsavedWork";
import { useChatPeople, type ChatPerson } from "@/records/chatPeople";
import { CHAT_POLL_MS } from "./chatApi";
import { ChatThread } from "./ChatThread";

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

function NewDmMenu({ people, onChoose }: { people: ChatPerson[]; onChoose: (personId: number) => void }) {
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const recipients = people.filter((person) => person.can_message);

  useEffect(() => {
    if (!open) return undefined;
    const outside = (event: Event) => {
      const target = event.target as Node | null;
      if (target && (menuRef.current?.contains(target) || buttonRef.current?.contains(target))) return;
      setOpen(false);
    };
    const escape = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      setOpen(false);
      buttonRef.current?.focus();
    };
    document.addEventListener("pointerdown", outside);
    document.addEventListener("focusin", outside);
    document.addEventListener("keydown", escape);
    return () => {
      document.removeEventListener("pointerdown", outside);
      document.removeEventListener("focusin", outside);
      document.removeEventListener("keydown", escape);
    };
  }, [open]);

  return (
    <div className="relative">
      <button
        ref={buttonRef}
        type="button"
        className={formButtonClass}
        disabled={recipients.length === 0}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <Plus aria-hidden="true" className="inline h-4 w-4" /> New DM
      </button>
      {open && (
        <div
          ref={menuRef}
          role="menu"
          aria-label="New DM Recipients"
          className="absolute right-0 z-10 mt-1 min-w-48 rounded-lg border border-ink/10 bg-surface p-1 shadow"
        >
          <p className="px-2 py-1 text-xs text-ink/70">Choose a person</p>
          {recipients.map((person) => (
            <button
              key={person.id}
              type="button"
              role="menuitem"
              className="block w-full rounded px-2 py-1 text-left text-sm hover:bg-ink/5"
              onClick={() => {
                setOpen(false);
                onChoose(person.id);
              }}
            >
              {titleCase(person.name)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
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

  const direct = list.filter((person) => person.has_conversation || opened.includes(person.id) || person.id === current);
  const person = typeof current === "number" ? list.find((entry) => entry.id === current) : undefined;
  const threadTitle = current === null ? "General" : person ? person.name : "Conversation";
  const readOnly = typeof current === "number" && !person?.can_message;

  const entry = (key: number | null, label: string) => (
    <li key={key ?? "general"}>
      <button
        type="button"
        aria-current={current === key ? "page" : undefined}
        className={`block w-full rounded px-2 py-1 text-left text-sm ${current === key ? "bg-ink/10 font-semibold" : "hover:bg-ink/5"}`}
        onClick={() => void choose(key)}
      >
        {label}
      </button>
    </li>
  );

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-center gap-3">
        {businessControl}
        {people.data?.may_initiate && <NewDmMenu people={list} onChoose={(personId) => void choose(personId)} />}
      </div>
      {people.isError && <ErrorNotice>Unable to refresh conversations.</ErrorNotice>}
      <div className="grid gap-4 md:grid-cols-[14rem_1fr]">
        <nav aria-label="Conversations" className="space-y-3">
          <div>
            <h2 className="text-xs font-semibold tracking-wide text-ink/70 uppercase">Public</h2>
            <ul>{entry(null, "General")}</ul>
          </div>
          {direct.length > 0 && (
            <div>
              <h2 className="text-xs font-semibold tracking-wide text-ink/70 uppercase">Direct Messages</h2>
              <ul>{direct.map((entryPerson) => entry(entryPerson.id, titleCase(entryPerson.name)))}</ul>
            </div>
          )}
        </nav>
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
