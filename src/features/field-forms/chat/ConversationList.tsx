import { ShowMore, usePagedCount } from "@/components/ShowMore";
import { titleCase } from "@/components/UnsavedWork";
import type { ChatPerson } from "@/records/chatPeople";

export interface ConversationListProps {
  /** The business's people, in the service's order. */
  people: ChatPerson[];
  /** The people opened in this visit: listed even without a conversation yet. */
  opened: number[];
  /** The shown conversation: null for General, a person's id, or undefined while none is chosen. */
  current: number | null | undefined;
  onChoose: (personId: number | null) => void;
}

/**
 * General and the direct conversations. Someone who writes to the whole business may hold a conversation with each
 * of its people, so the direct ones are drawn a page at a time; those opened in this visit and the current one stay
 * drawn wherever they fall, in their place in the order, so the conversation just chosen never leaves the list.
 */
export function ConversationList({ people, opened, current, onChoose }: ConversationListProps) {
  const direct = people.filter((person) => person.has_conversation || opened.includes(person.id) || person.id === current);
  const { shown, more } = usePagedCount(direct.length);
  const drawn = direct.filter((person, index) => index < shown || opened.includes(person.id) || person.id === current);

  const entry = (key: number | null, label: string) => (
    <li key={key ?? "general"}>
      <button
        type="button"
        aria-current={current === key ? "page" : undefined}
        className={`block w-full rounded px-2 py-1 text-left text-sm ${current === key ? "bg-ink/10 font-semibold" : "hover:bg-ink/5"}`}
        onClick={() => onChoose(key)}
      >
        {label}
      </button>
    </li>
  );

  return (
    <nav aria-label="Conversations" className="space-y-3">
      <div>
        <h2 className="text-xs font-semibold tracking-wide text-ink/70 uppercase">Public</h2>
        <ul>{entry(null, "General")}</ul>
      </div>
      {direct.length > 0 && (
        <div>
          <h2 className="text-xs font-semibold tracking-wide text-ink/70 uppercase">Direct Messages</h2>
          <ul>{drawn.map((person) => entry(person.id, titleCase(person.name)))}</ul>
          <ShowMore shown={drawn.length} total={direct.length} onMore={more} />
        </div>
      )}
    </nav>
  );
}
