/**
 * One item of a command-center list, read or edited in place. A lead's
 * follow-up links to the lead's editor instead of offering its own actions.
 */
import { memo, useContext, useState, type FormEvent } from "react";
import { BusinessBadge } from "@/components/BusinessBadge";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { CommandCenterItem } from "@/records/commandCenter";
import type { StartDrag } from "../hooks/useItemDrag";
import { calendarDateText } from "../lib/dateText";
import { editorDraft, isLeadItem, leadEditorPath, withAnchorDate, withFrequency, type ItemDraft } from "../lib/itemBodies";
import { isScheduleComplete } from "../lib/recurrenceSchedule";
import type { WorkspaceRecord } from "../lib/workspaces";
import { CardIcon } from "./CardIcons";
import { RecurrenceScheduleEditor } from "./RecurrenceScheduleEditor";
import { SavingContext } from "./savingState";

export interface ItemCardActions {
  onEdit: (item: CommandCenterItem) => void;
  onCancelEdit: () => void;
  onSaveEdit: (item: CommandCenterItem, draft: ItemDraft) => void;
  onToggleCompletion: (item: CommandCenterItem) => void;
  onDelete: (item: CommandCenterItem) => void;
  /** Pointer-down on the drag handle; without it the card has no handle. */
  onStartDrag?: StartDrag;
}

export interface CommandCenterItemCardProps extends ItemCardActions {
  item: CommandCenterItem;
  business: WorkspaceRecord | undefined;
  /** The section offers the completion toggle. */
  completable: boolean;
  editing: boolean;
  /** The all-workspaces views: full business names and no delete button. */
  allWorkspaces: boolean;
  /** Anchor date of an item that has neither an anchor nor a due date. */
  defaultAnchor: string;
  /** The card being dragged: highlighted and half transparent. */
  dragged?: boolean;
  /** Shown in the series manager: no handle, completion or delete. */
  seriesForm?: boolean;
}

const iconButtonClass =
  "inline-flex size-9 shrink-0 items-center justify-center rounded-lg text-graphite transition hover:bg-ink/5 hover:text-ink";

function Chip({ children }: { children: string }) {
  return <span className="rounded-full bg-ink/5 px-2 py-0.5 text-xs font-medium text-graphite">{children}</span>;
}

function ScheduleChips({ item }: { item: CommandCenterItem }) {
  if (item.recurrence_needs_repair) return <p className="mt-2 text-xs font-semibold text-danger">Custom schedule needs repair</p>;
  const chips = [
    item.recurrence_summary,
    item.due_on && `Next due: ${calendarDateText(item.due_on)}`,
    item.last_completed_on && `Last completed: ${calendarDateText(item.last_completed_on)}`,
  ].filter((chip): chip is string => Boolean(chip));
  if (chips.length === 0) return null;
  return (
    <div className="mt-2 flex flex-wrap gap-1.5">
      {chips.map((chip) => (
        <Chip key={chip}>{chip}</Chip>
      ))}
    </div>
  );
}

function ItemEditor({ item, defaultAnchor, onCancelEdit, onSaveEdit }: CommandCenterItemCardProps) {
  const saving = useContext(SavingContext);
  const [draft, setDraft] = useState(() => editorDraft(item, defaultAnchor));
  const recurring = item.section === "recurring";
  const complete = !recurring || isScheduleComplete(draft.schedule, draft.anchorDate);
  const canSave = !isBlankText(draft.title) && complete && !saving;

  function submit(event: FormEvent) {
    event.preventDefault();
    if (canSave) onSaveEdit(item, draft);
  }

  return (
    <form aria-label="Edit item" onSubmit={submit} className="space-y-2">
      <input
        aria-label="Title"
        autoFocus
        maxLength={255}
        value={draft.title}
        onChange={(event) => setDraft({ ...draft, title: event.target.value })}
        className={formInputClass}
      />
      <textarea
        aria-label="Details"
        maxLength={4000}
        rows={3}
        value={draft.description}
        onChange={(event) => setDraft({ ...draft, description: event.target.value })}
        className={formInputClass}
      />
      {recurring && (
        <RecurrenceScheduleEditor
          frequency={draft.frequency}
          schedule={draft.schedule}
          anchorDate={draft.anchorDate}
          needsRepair={item.recurrence_needs_repair}
          onFrequencyChange={(frequency) => setDraft(withFrequency(draft, frequency))}
          onAnchorDateChange={(anchorDate) => setDraft(withAnchorDate(draft, anchorDate))}
          onScheduleChange={(schedule) => setDraft({ ...draft, schedule })}
        />
      )}
      <div className="flex justify-end gap-2">
        <button type="button" onClick={onCancelEdit} className={secondaryButtonClass}>
          Cancel edit
        </button>
        <BusyButton busy={saving} disabled={!canSave} className={`${primaryButtonClass} disabled:opacity-50`}>
          Save item
        </BusyButton>
      </div>
    </form>
  );
}

function CommandCenterItemCardView(props: CommandCenterItemCardProps) {
  const {
    item,
    business,
    completable,
    editing,
    allWorkspaces,
    dragged = false,
    seriesForm = false,
    onEdit,
    onToggleCompletion,
    onDelete,
    onStartDrag,
  } = props;
  const lead = isLeadItem(item);
  const leadPath = lead && item.source_id !== null ? leadEditorPath(item.source_id) : null;
  const titleClass = `font-semibold break-words text-ink ${item.is_completed ? "line-through" : ""}`;

  return (
    <article
      aria-label={item.title}
      data-command-center-item-id={item.id}
      data-completed={item.is_completed ? "true" : undefined}
      // Cards off screen skip layout and paint until scrolled to: long lists of every workspace draw at once.
      data-dragged={dragged ? "true" : undefined}
      className={`rounded-lg border bg-surface p-3 shadow-sm [contain-intrinsic-size:auto_6rem] [content-visibility:auto] ${cardStateClass(item.is_completed, dragged)}`}
    >
      {editing ? (
        <ItemEditor {...props} />
      ) : (
        <>
          <div className="flex items-start gap-2">
            {onStartDrag && !seriesForm && !allWorkspaces && (
              <button
                type="button"
                aria-label="Drag to reorder"
                onPointerDown={(event) => onStartDrag({ sectionId: item.section, itemId: item.id }, event)}
                className={`${iconButtonClass} cursor-grab touch-none`}
              >
                <CardIcon name="grip" className="size-4" />
              </button>
            )}
            {completable && !lead && !seriesForm && (
              <button
                type="button"
                aria-label={item.is_completed ? "Mark incomplete" : "Mark complete"}
                onClick={() => onToggleCompletion(item)}
                className={iconButtonClass}
              >
                {item.is_completed ? (
                  <CardIcon name="completed" className="size-5 text-pine" />
                ) : (
                  <CardIcon name="complete" className="size-5" />
                )}
              </button>
            )}
            <div className="min-w-0 flex-1 pt-1.5">
              <BusinessBadge business={business} compact={!allWorkspaces} />
            </div>
            {leadPath ? (
              <a href={leadPath} data-in-app-link="" aria-label="Edit item" className={iconButtonClass}>
                <CardIcon name="edit" className="size-4" />
              </a>
            ) : (
              !lead && (
                <>
                  <button type="button" aria-label="Edit item" onClick={() => onEdit(item)} className={iconButtonClass}>
                    <CardIcon name="edit" className="size-4" />
                  </button>
                  {!allWorkspaces && !seriesForm && (
                    <button type="button" aria-label="Delete item" onClick={() => onDelete(item)} className={iconButtonClass}>
                      <CardIcon name="delete" className="size-4" />
                    </button>
                  )}
                </>
              )
            )}
          </div>
          {leadPath ? (
            <p className="mt-1">
              <a href={leadPath} data-in-app-link="" className={`${titleClass} hover:underline`}>
                {item.title}
              </a>
            </p>
          ) : (
            <p className={`mt-1 ${titleClass}`}>{item.title}</p>
          )}
          {item.description && <p className="mt-1 text-sm whitespace-pre-line text-graphite">{item.description}</p>}
          {item.section === "recurring" && <ScheduleChips item={item} />}
        </>
      )}
    </article>
  );
}

function cardStateClass(completed: boolean, dragged: boolean): string {
  if (dragged) return "border-pine opacity-50 ring-2 ring-pine";
  return completed ? "border-ink/10 opacity-75" : "border-ink/10";
}

/** Whether two versions of an item look the same on a card: the position only orders the cards. */
function sameShownItem(a: CommandCenterItem, b: CommandCenterItem): boolean {
  if (a === b) return true;
  const keys = Object.keys(a) as (keyof CommandCenterItem)[];
  return keys.length === Object.keys(b).length && keys.every((key) => key === "position" || a[key] === b[key]);
}

function sameCardProps(previous: CommandCenterItemCardProps, next: CommandCenterItemCardProps): boolean {
  const keys = Object.keys(next) as (keyof CommandCenterItemCardProps)[];
  return (
    keys.length === Object.keys(previous).length &&
    keys.every((key) => (key === "item" ? sameShownItem(previous.item, next.item) : previous[key] === next[key]))
  );
}

/**
 * Drawn again only when its own item, business or state changes; a reorder,
 * which renumbers every card of a section, draws only the moved one again.
 */
export const CommandCenterItemCard = memo(CommandCenterItemCardView, sameCardProps);
