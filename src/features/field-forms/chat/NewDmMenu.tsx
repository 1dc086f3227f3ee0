import { useEffect, useRef, useState } from "react";
import { Plus } from "lucide-react";
import { formButtonClass } from "@/components/form";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import { titleCase } from "@/components/UnsavedWork";
import type { ChatPerson } from "@/records/chatPeople";

/**
 * The people one may write to, an entry each. Everyone of a business may be among them, so the entries are drawn a
 * page at a time; "Show more" sits beside the menu, not in it, as a menu holds only its items.
 */
function RecipientMenu({ recipients, onChoose }: { recipients: ChatPerson[]; onChoose: (personId: number) => void }) {
  const { shown, more } = usePagedCount(recipients.length);
  return (
    <>
      <div role="menu" aria-label="New DM Recipients">
        <p className="px-2 py-1 text-xs text-ink/70">Choose a person</p>
        {recipients.slice(0, shown).map((person) => (
          <button
            key={person.id}
            type="button"
            role="menuitem"
            className="block w-full rounded px-2 py-1 text-left text-sm hover:bg-ink/5"
            onClick={() => onChoose(person.id)}
          >
            {titleCase(person.name)}
          </button>
        ))}
      </div>
      <ShowMore shown={shown} total={recipients.length} onMore={more} />
    </>
  );
}

/** The "New DM" button and its menu of the people one may start a direct conversation with. */
export function NewDmMenu({ people, onChoose }: { people: ChatPerson[]; onChoose: (personId: number) => void }) {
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
        <div ref={menuRef} className="absolute right-0 z-10 mt-1 min-w-48 rounded-lg border border-ink/10 bg-surface p-1 shadow">
          <RecipientMenu
            recipients={recipients}
            onChoose={(personId) => {
              setOpen(false);
              onChoose(personId);
            }}
          />
        </div>
      )}
    </div>
  );
}
