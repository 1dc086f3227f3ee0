import { useMemo } from "react";
import type { UseQueryResult } from "@tanstack/react-query";
import type { WidgetRow } from "../lib/summaryWidgets";
import { WidgetItemList } from "./WidgetItemList";

export interface FetchedWidgetListProps<T> {
  query: UseQueryResult<T>;
  /** The rows of an answer: computed once per answer while this function stays the same. */
  rowsOf: (data: T) => WidgetRow[];
  texts: { failed: string; loading: string; empty: string };
  onSelect?: (row: WidgetRow) => void;
}

/** A widget list with a read of its own: its failure, its first load, its empty text or its rows. */
export function FetchedWidgetList<T>({ query, rowsOf, texts, onSelect }: FetchedWidgetListProps<T>) {
  const { data } = query;
  const rows = useMemo(() => (data === undefined ? null : rowsOf(data)), [data, rowsOf]);
  if (query.isError) {
    return (
      <p role="alert" className="rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-700">
        {texts.failed}
      </p>
    );
  }
  if (rows === null) {
    return (
      <p role="status" className="rounded-lg border border-dashed border-ink/20 p-3 text-center text-sm text-graphite">
        {texts.loading}
      </p>
    );
  }
  return <WidgetItemList rows={rows} emptyText={texts.empty} onSelect={onSelect} />;
}
