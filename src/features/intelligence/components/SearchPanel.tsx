import { useState } from "react";
import { useNavigate } from "react-router";
import { LoaderCircle, Search } from "lucide-react";
import { formInputClass } from "@/components/form";
import { ApiError } from "@/lib/api";
import { inAppPath } from "@/lib/inAppPath";
import { INTELLIGENCE_SEARCH_GROUPS, useIntelligenceSearch, type IntelligenceSearchResults } from "@/records/intelligence";
import { useSearchQuery } from "../hooks/useSearchQuery";

function StateNotice({ title, text, alert = false }: { title: string; text: string; alert?: boolean }) {
  return (
    <div
      role={alert ? "alert" : "status"}
      className={`rounded-lg border px-4 py-3 text-sm ${alert ? "border-red-200 bg-red-50 text-red-700" : "border-ink/10 bg-linen text-graphite"}`}
    >
      <p className="font-semibold">{title}</p>
      <p>{text}</p>
    </div>
  );
}

function SearchResults({ results }: { results: IntelligenceSearchResults }) {
  const navigate = useNavigate();
  const groups = INTELLIGENCE_SEARCH_GROUPS.filter((group) => (results[group.key] ?? []).length > 0);
  if (groups.length === 0) {
    return (
      <StateNotice
        title="No intelligence results."
        text="Nothing matched that search across projects, equipment, subcontractors, templates, or timeline."
      />
    );
  }
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      {groups.map((group) => (
        <section key={group.key} aria-label={group.label} className="space-y-2">
          <h3 className="text-xs font-semibold tracking-wide text-graphite uppercase">{group.label}</h3>
          <ul className="space-y-2">
            {results[group.key].map((result) => (
              <li key={`${result.type}:${result.id}`}>
                <button
                  type="button"
                  data-preserve-case=""
                  onClick={() => {
                    const path = inAppPath(result.url);
                    if (path) navigate(path);
                  }}
                  className="w-full rounded-lg border border-ink/10 bg-surface px-3 py-2 text-left transition hover:bg-linen"
                >
                  <span className="block text-sm font-semibold whitespace-pre-line text-ink">{result.title}</span>
                  {result.subtitle && <span className="block truncate text-xs text-graphite">{result.subtitle}</span>}
                </button>
              </li>
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}

/** The search box and, while it holds text, the results of the paused query. */
export function SearchPanel() {
  const [text, setText] = useState("");
  const query = useSearchQuery(text);
  const search = useIntelligenceSearch(query);
  const trimmed = text.trim();
  const busy = trimmed !== query || search.isFetching;

  return (
    <section aria-label="Search Intelligence" className="space-y-3 rounded-xl border border-ink/10 bg-surface p-4">
      <div className="relative">
        <Search
          aria-hidden="true"
          className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-graphite"
        />
        <input
          type="search"
          value={text}
          onChange={(event) => setText(event.target.value)}
          placeholder="Search Intelligence"
          aria-label="Search Intelligence"
          className={`${formInputClass} pr-9 pl-9`}
        />
        {busy && (
          <LoaderCircle
            role="progressbar"
            aria-label="Searching"
            className="absolute top-1/2 right-3 h-4 w-4 -translate-y-1/2 animate-spin text-graphite"
          />
        )}
      </div>
      {trimmed !== "" &&
        (search.isError ? (
          <StateNotice
            alert
            title="Intelligence search is unavailable."
            text={search.error instanceof ApiError ? search.error.message : "Refresh and try again."}
          />
        ) : search.data && query !== "" ? (
          <SearchResults results={search.data} />
        ) : null)}
    </section>
  );
}
