import { Search } from "lucide-react";
import { CONTACT_TYPES } from "../lib/contactTypes";
import { formInputClass } from "@/components/form";

export const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ".split("");

interface ContactFiltersProps {
  search: string;
  onSearchChange: (search: string) => void;
  contactType: string;
  onContactTypeChange: (contactType: string) => void;
  showArchived: boolean;
  onShowArchivedChange: (showArchived: boolean) => void;
  letter: string | null;
  onLetterChange: (letter: string | null) => void;
}

function LetterButton({ label, name, pressed, onPress }: { label: string; name: string; pressed: boolean; onPress: () => void }) {
  return (
    <button
      type="button"
      aria-label={name}
      aria-pressed={pressed}
      onClick={onPress}
      className={`min-h-8 min-w-8 rounded-md px-1.5 text-xs font-semibold transition ${
        pressed ? "bg-pine text-icon-inverse" : "text-graphite hover:bg-ink/5"
      }`}
    >
      {label}
    </button>
  );
}

/** Search box, type choice, Active/Archived switch and the letter bar. */
export function ContactFilters(props: ContactFiltersProps) {
  return (
    <div className="mb-4 grid gap-3">
      <div data-page-toolbar="" className="grid gap-2 sm:grid-cols-[minmax(0,1fr)_auto_auto]">
        <label className="relative block min-w-0">
          <Search
            aria-hidden="true"
            className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-graphite"
          />
          <input
            type="search"
            aria-label="Search contacts"
            placeholder="Search contacts"
            value={props.search}
            onChange={(event) => props.onSearchChange(event.target.value)}
            className={`${formInputClass} pl-9`}
          />
        </label>
        <select
          aria-label="Filter by type"
          value={props.contactType}
          onChange={(event) => props.onContactTypeChange(event.target.value)}
        >
          <option value="all">All types</option>
          {CONTACT_TYPES.map((type) => (
            <option key={type.value} value={type.value}>
              {type.label}
            </option>
          ))}
        </select>
        <div role="group" aria-label="Contact status" className="flex gap-2">
          <button type="button" aria-pressed={!props.showArchived} onClick={() => props.onShowArchivedChange(false)}>
            Active
          </button>
          <button type="button" aria-pressed={props.showArchived} onClick={() => props.onShowArchivedChange(true)}>
            Archived
          </button>
        </div>
      </div>
      <div role="group" aria-label="Filter contacts by name" className="flex flex-wrap gap-1">
        <LetterButton label="All" name="All Names" pressed={props.letter === null} onPress={() => props.onLetterChange(null)} />
        {LETTERS.map((letter) => (
          <LetterButton
            key={letter}
            label={letter}
            name={`Names starting with ${letter}`}
            pressed={props.letter === letter}
            onPress={() => props.onLetterChange(letter)}
          />
        ))}
      </div>
    </div>
  );
}
