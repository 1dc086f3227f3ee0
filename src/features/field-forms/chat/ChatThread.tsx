import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { useQuery } from "@tanstack/react-query";
import { ErrorNotice, formButtonClass, formInputClass, formPanelClass } from "@/components/form";
import { titleCase } from "@/components/UnsavedWork";
import { useResourceWrite } from "@/records/resourceWrite";
import { CHAT_PAGE_SIZE, CHAT_POLL_MS, chatPageQueryOptions, type ChatConversation, type ChatMessage } from "./chatApi";
import { chatWrites } from "./chatWrites";

export const MAX_MESSAGE_LENGTH = 4000;
const RETRY_SENTENCE = "Your message is still here. Reconnect to Wi-Fi and retry.";
// Within this distance of the bottom the view follows new messages.
const FOLLOW_DISTANCE_PX = 180;

export type ChatThreadProps = {
  peerId?: number | null;
  title?: string;
  readOnly?: boolean;
  onDirtyChange?: (dirty: boolean) => void;
} & ({ businessId: number; projectId?: undefined } | { projectId: number; businessId?: undefined });

function formatInstant(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : date.toLocaleString();
}

function MessageItem({ message }: { message: ChatMessage }) {
  return (
    <li className="rounded-lg bg-ink/5 p-2">
      <div className="flex flex-wrap items-baseline gap-2 text-xs text-ink/70">
        <span className="font-semibold text-ink">{message.sender_name}</span>
        <time dateTime={message.created_at}>{formatInstant(message.created_at)}</time>
      </div>
      {/* Rendered as text: the line breaks stay, nothing in the body becomes markup. */}
      <p className="text-sm break-words whitespace-pre-wrap">{message.body}</p>
    </li>
  );
}

/** One conversation: its pages of messages (polled while the latest shows) and the composer. */
export function ChatThread({
  businessId,
  projectId,
  peerId = null,
  title = "Previous Project Chat",
  readOnly = false,
  onDirtyChange,
}: ChatThreadProps) {
  const conversation: ChatConversation = projectId !== undefined ? { projectId } : { businessId: businessId as number, peerId };
  const isBusiness = projectId === undefined;
  const [draft, setDraft] = useState("");
  const [requestKey, setRequestKey] = useState(() => crypto.randomUUID());
  const [before, setBefore] = useState<number | null>(null);
  const stickRef = useRef(true);
  const logRef = useRef<HTMLDivElement>(null);
  const sendMessage = useResourceWrite(chatWrites.send, {
    onSuccess: () => {
      setDraft("");
      setRequestKey(crypto.randomUUID());
      stickRef.current = true;
      setBefore(null);
    },
  });
  const sending = sendMessage.isPending;

  const page = useQuery({
    ...chatPageQueryOptions(conversation, before),
    refetchInterval: before === null ? CHAT_POLL_MS : false,
    staleTime: before === null ? 0 : Infinity,
  });
  const messages = page.data ?? [];

  const dirty = draft.trim() !== "" || sending;
  useEffect(() => onDirtyChange?.(dirty), [dirty, onDirtyChange]);

  useLayoutEffect(() => {
    const log = logRef.current;
    if (!log || page.data === undefined) return;
    if (before !== null) log.scrollTop = 0;
    else if (stickRef.current || log.scrollHeight - log.scrollTop - log.clientHeight < FOLLOW_DISTANCE_PX)
      log.scrollTop = log.scrollHeight;
    stickRef.current = false;
  }, [page.data, before]);

  const subtitle = !isBusiness
    ? "Previous Project Conversation"
    : peerId === null
      ? "Everyone can see and use this chat."
      : "Private conversation";

  function send() {
    // A refused message keeps its text and request key, so that a retry is recognised by the service.
    if (!sending && draft.trim() !== "") void sendMessage.run({ conversation, body: draft, requestKey });
  }

  function onKeyDown(event: KeyboardEvent<HTMLTextAreaElement>) {
    if (!isBusiness || event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    send();
  }

  const heading = titleCase(title);
  return (
    <section className={formPanelClass} aria-label={heading}>
      <header>
        <h2 className="text-lg font-semibold">{heading}</h2>
        <p className="text-sm text-ink/70">{subtitle}</p>
      </header>
      {page.isPending && <p>Loading messages…</p>}
      {page.isError && <ErrorNotice>Unable to refresh chat. Check your internet connection.</ErrorNotice>}
      {messages.length === CHAT_PAGE_SIZE && (
        <button type="button" className={formButtonClass} onClick={() => setBefore(messages[0].id)}>
          Older Messages
        </button>
      )}
      {/* The log scrolls by itself, so it takes the keyboard focus too; inside it the messages stay a list. */}
      <div
        ref={logRef}
        role="log"
        aria-live="polite"
        aria-label={heading}
        tabIndex={0}
        className="max-h-[60vh] overflow-y-auto rounded-lg focus-visible:outline-2 focus-visible:outline-icon-accent"
      >
        <ol className="space-y-2">
          {messages.map((message) => (
            <MessageItem key={message.id} message={message} />
          ))}
        </ol>
      </div>
      {page.isSuccess && messages.length === 0 && <p>No messages yet. Say hello.</p>}
      {before !== null && (
        <button
          type="button"
          className={formButtonClass}
          onClick={() => {
            stickRef.current = true;
            setBefore(null);
          }}
        >
          Latest Messages
        </button>
      )}
      {readOnly ? (
        <p>Sending is unavailable for this conversation.</p>
      ) : (
        <form
          className="space-y-2"
          onSubmit={(event) => {
            event.preventDefault();
            send();
          }}
        >
          <label className="block text-sm font-medium">
            <span className={isBusiness ? "sr-only" : undefined}>Message</span>
            <textarea
              className={formInputClass}
              value={draft}
              placeholder="Type your message here…"
              rows={isBusiness ? 2 : 3}
              maxLength={MAX_MESSAGE_LENGTH}
              disabled={sending}
              onChange={(event) => {
                setDraft(event.target.value);
                setRequestKey(crypto.randomUUID());
              }}
              onKeyDown={onKeyDown}
            />
          </label>
          {sendMessage.error && <ErrorNotice>{`${sendMessage.error} ${RETRY_SENTENCE}`}</ErrorNotice>}
          <button type="submit" aria-label="Send Message" className={formButtonClass} disabled={sending || draft.trim() === ""}>
            {sending ? "Sending…" : "Send"}
          </button>
        </form>
      )}
    </section>
  );
}
