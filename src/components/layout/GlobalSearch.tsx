// Search across the user's businesses, contacts, command center items and timeline.
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { CircleAlert, LoaderCircle, Search } from "lucide-react";
import { ApiError } from "../../lib/api";
import { BusinessBadge } from "../BusinessBadge";
import { useBusinesses } from "@/records/businesses";
import {
  EMPTY_SEARCH_RESULTS,
  SEARCH_DEBOUNCE_MS,
  SEARCH_GROUPS,
  globalSearch,
  searchTypeLabel,
  type SearchResultItem,
} from "./globalSearch";

function PanelMessage({ icon, title, text }: { icon: React.ReactNode; title: string; text: string }) {
  return (
    <div className="flex items-start gap-3 p-4">
      {icon}
      <div>
        <p className="text-sm font-semibold text-ink">{title}</p>
        <p className="text-sm text-graphite">{text}</p>
      </div>
    </div>
  );
}

export function GlobalSearch({ autoFocus = false, onNavigate }: { autoFocus?: boolean; onNavigate?: () => void }) {
  const navigate = useNavigate();
  const boxRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const [text, setText] = useState("");
  const [term, setTerm] = useState("");
  const [open, setOpen] = useState(false);

  // The search term follows the text 220 ms after the last change.
  useEffect(() => {
    const timer = window.setTimeout(() => setTerm(text.trim()), SEARCH_DEBOUNCE_MS);
    return () => window.clearTimeout(timer);
  }, [text]);

  useEffect(() => {
    if (autoFocus) inputRef.current?.focus();
  }, [autoFocus]);

  useEffect(() => {
    if (!open) return undefined;
    const onMouseDown = (event: MouseEvent) => {
      if (!boxRef.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", onMouseDown);
    return () => document.removeEventListener("mousedown", onMouseDown);
  }, [open]);

  const search = useQuery({
    queryKey: ["global-search", term],
    queryFn: () => globalSearch(term),
    enabled: term !== "",
    staleTime: 30_000,
  });
  const businesses = useBusinesses({ staleTime: 60_000 });

  const blank = text.trim() === "";
  const pending = text.trim() !== term || search.isFetching;
  const results = search.data ?? EMPTY_SEARCH_RESULTS;
  const groups = SEARCH_GROUPS.filter((group) => results[group.key].length > 0);

  const choose = (result: SearchResultItem) => {
    setOpen(false);
    setText("");
    setTerm("");
    void navigate(result.url);
    onNavigate?.();
  };

  const businessOf = (result: SearchResultItem) =>
    result.business_id === undefined || result.business_id === null
      ? undefined
      : businesses.data?.businesses.find((business) => String(business.id) === String(result.business_id));

  let panel: React.ReactNode;
  if (search.isError) {
    panel = (
      <PanelMessage
        icon={<CircleAlert aria-hidden="true" className="mt-0.5 h-5 w-5 text-danger" />}
        title="Search is unavailable"
        text={search.error instanceof ApiError ? search.error.message : "Try again in a moment."}
      />
    );
  } else if (pending) {
    panel = (
      <PanelMessage
        icon={<LoaderCircle aria-hidden="true" className="mt-0.5 h-5 w-5 animate-spin text-icon-muted" />}
        title="Searching"
        text="Looking across Velmora."
      />
    );
  } else if (groups.length === 0) {
    panel = (
      <PanelMessage
        icon={<Search aria-hidden="true" className="mt-0.5 h-5 w-5 text-icon-muted" />}
        title="No results"
        text="Nothing matched that search."
      />
    );
  } else {
    panel = (
      <div className="max-h-[min(34rem,70vh)] overflow-y-auto py-2">
        {groups.map((group) => {
          const Icon = group.icon;
          return (
            <section key={group.key} aria-label={group.label} className="py-1">
              <h3 className="flex items-center gap-2 px-4 py-1 text-xs font-semibold tracking-wide text-graphite uppercase">
                <Icon aria-hidden="true" className="h-3.5 w-3.5" />
                {group.label}
              </h3>
              <ul>
                {results[group.key].map((result) => (
                  <li key={`${group.key}-${result.id}`}>
                    <button
                      type="button"
                      onClick={() => choose(result)}
                      data-preserve-case=""
                      className="block w-full px-4 py-2 text-left hover:bg-linen focus-visible:bg-linen"
                    >
                      <span className="block truncate text-sm font-semibold text-ink">{result.title}</span>
                      <span className="mt-0.5 flex min-w-0 items-center gap-2 text-xs text-graphite">
                        <BusinessBadge business={businessOf(result)} compact />
                        <span className="truncate">{result.subtitle || searchTypeLabel(result.type)}</span>
                      </span>
                    </button>
                  </li>
                ))}
              </ul>
            </section>
          );
        })}
      </div>
    );
  }

  return (
    <div ref={boxRef} role="search" className="relative w-full">
      <div className="flex min-h-11 items-center gap-2 rounded-lg border border-ink/20 bg-linen px-3">
        <Search aria-hidden="true" className="h-4 w-4 shrink-0 text-icon-muted" />
        <input
          ref={inputRef}
          type="search"
          value={text}
          placeholder="Search Velmora"
          aria-label="Search Velmora"
          onChange={(event) => {
            setText(event.target.value);
            setOpen(true);
          }}
          onFocus={() => {
            if (text.trim() !== "") setOpen(true);
          }}
          className="min-w-0 flex-1 bg-transparent py-2 text-sm outline-none"
        />
        {!blank && pending && (
          <LoaderCircle
            aria-hidden="true"
            data-testid="search-pending"
            className="h-4 w-4 shrink-0 animate-spin text-icon-muted"
          />
        )}
      </div>
      {open && !blank && (
        <div className="absolute right-0 left-0 z-10 mt-2 max-w-[calc(100vw-1rem)] rounded-xl border border-ink/10 bg-surface shadow-xl">
          {panel}
        </div>
      )}
    </div>
  );
}
