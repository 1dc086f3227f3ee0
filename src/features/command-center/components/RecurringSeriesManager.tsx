/**
 * The recurring series of one workspace in a modal dialog, each editable with
 * its schedule even while its next task is hidden until due. Only its close
 * button (or another workspace) closes it; it shares the page's save state.
 * A workspace has one series per operating procedure, thousands at a grown
 * business, so the cards are drawn a hundred at a time.
 */
import { useMemo } from "react";
import { Dialog } from "@/components/Dialog";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import {
  useRecurringSeries,
  type CommandCenterItem,
  type CommandCenterScope,
  type RecurringSeries,
} from "@/records/commandCenter";
import type { ItemDraft } from "../lib/itemBodies";
import type { BusinessMap } from "../lib/workspaces";
import { CommandCenterItemCard } from "./CommandCenterItemCard";

export interface RecurringSeriesManagerProps {
  scope: CommandCenterScope;
  businessMap: BusinessMap;
  defaultAnchor: string;
  editingSeriesId: number | null;
  onEditSeries: (seriesId: number | null) => void;
  onSaveSeries: (series: CommandCenterItem, draft: ItemDraft) => void;
  /** The page's save error, shown here while the manager is open. */
  saveError: string | null;
  saving: boolean;
  onClose: () => void;
}

/** A series as the item card reads it. */
function seriesCard(series: RecurringSeries, index: number): CommandCenterItem {
  return { ...series, is_completed: false, position: index, source_type: null, source_id: null };
}

const ignore = () => undefined;

export function RecurringSeriesManager(props: RecurringSeriesManagerProps) {
  const { scope, businessMap, defaultAnchor, editingSeriesId, onEditSeries, onSaveSeries, saveError, saving, onClose } = props;
  const seriesQuery = useRecurringSeries(scope, true);
  const cards = useMemo(() => (seriesQuery.data ?? []).map(seriesCard), [seriesQuery.data]);
  const { shown, more } = usePagedCount(cards.length);

  let body;
  if (seriesQuery.isPending) body = <p className="text-sm text-graphite">Loading recurring series</p>;
  else if (seriesQuery.isError) body = null;
  else if (cards.length === 0) body = <p className="text-sm text-graphite">No recurring series yet</p>;
  else {
    body = (
      <div className="space-y-2">
        {cards.slice(0, shown).map((card) => (
          <CommandCenterItemCard
            key={card.id}
            item={card}
            business={businessMap.get(card.business_id)}
            completable={false}
            editing={editingSeriesId === card.id}
            allWorkspaces={false}
            seriesForm
            defaultAnchor={defaultAnchor}
            onEdit={(series) => onEditSeries(series.id)}
            onCancelEdit={() => onEditSeries(null)}
            onSaveEdit={onSaveSeries}
            onToggleCompletion={ignore}
            onDelete={ignore}
          />
        ))}
        <ShowMore shown={shown} total={cards.length} onMore={more} />
      </div>
    );
  }

  return (
    <Dialog
      title="Manage recurring series"
      closeLabel="Close recurring series manager"
      closeOnEscape={false}
      onClose={onClose}
      wide
    >
      <div className="space-y-3">
        <p className="text-sm text-graphite">
          Edit the authoritative series schedule even while its next task is hidden until due.
        </p>
        {seriesQuery.isError && (
          <p role="alert" className="rounded-lg bg-red-50 p-3 text-sm text-danger">
            Recurring-series management could not load.
          </p>
        )}
        {saveError && (
          <p role="alert" className="rounded-lg bg-red-50 p-3 text-sm text-danger">
            {saveError}
          </p>
        )}
        {saving && <p className="text-sm text-graphite">Saving recurring series…</p>}
        {body}
      </div>
    </Dialog>
  );
}
