/** One section of a single workspace: its header, capture form and items. */
import type { FormEvent } from "react";
import { formInputClass, primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { CommandCenterItem } from "@/records/commandCenter";
import { useDragView } from "../hooks/useItemDrag";
import { sectionKey } from "../lib/collapse";
import { withAnchorDate, withFrequency, type CaptureEntry } from "../lib/itemBodies";
import { isScheduleComplete } from "../lib/recurrenceSchedule";
import type { CommandCenterSection } from "../lib/sections";
import { RecurrenceScheduleEditor } from "./RecurrenceScheduleEditor";
import { SectionHeader, SectionItems, type ListContext } from "./SectionItems";

export interface SectionCardProps {
  section: CommandCenterSection;
  /** The collapse prefix of the workspace. */
  prefix: string;
  items: CommandCenterItem[];
  loading: boolean;
  canCreate: boolean;
  saving: boolean;
  entry: CaptureEntry;
  onEntryChange: (section: string, entry: CaptureEntry) => void;
  onCapture: (section: string) => void;
  context: ListContext;
}

export function SectionCard({
  section,
  prefix,
  items,
  loading,
  canCreate,
  saving,
  entry,
  onEntryChange,
  onCapture,
  context,
}: SectionCardProps) {
  const key = sectionKey(prefix, section.id);
  const open = !context.collapsedKeys.has(key);
  const scheduleReady = section.id !== "recurring" || isScheduleComplete(entry.schedule, entry.anchorDate);
  const canAdd = !saving && !isBlankText(entry.title) && scheduleReady;
  const dragging = useDragView((view) => view.dragged !== null);
  const dropTarget = useDragView((view) => view.target?.sectionId === section.id);

  function submit(event: FormEvent) {
    event.preventDefault();
    if (canAdd) onCapture(section.id);
  }

  let body;
  if (loading) body = <p className="text-sm text-graphite">Loading</p>;
  else if (items.length === 0) body = <p className="text-sm text-graphite">No items yet</p>;
  else body = <SectionItems items={items} section={section} prefix={prefix} context={context} />;

  return (
    <section
      aria-label={section.title}
      data-command-center-section={section.id}
      data-command-center-drop-target={dropTarget ? "true" : undefined}
      className={`space-y-3 rounded-xl border p-4 shadow-sm ${dropClass(dragging, dropTarget)}`}
    >
      <SectionHeader section={section} open={open} count={items.length} onToggle={() => context.onToggleKey(key)} />
      {open && canCreate && (
        <form aria-label={`New ${section.title} item`} onSubmit={submit} className="space-y-2">
          <input
            aria-label="Add item"
            placeholder="Add item"
            maxLength={255}
            value={entry.title}
            onChange={(event) => onEntryChange(section.id, { ...entry, title: event.target.value })}
            className={formInputClass}
          />
          <input
            aria-label="Details"
            placeholder="Details"
            maxLength={4000}
            value={entry.description}
            onChange={(event) => onEntryChange(section.id, { ...entry, description: event.target.value })}
            className={formInputClass}
          />
          {section.id === "recurring" && (
            <RecurrenceScheduleEditor
              frequency={entry.frequency}
              schedule={entry.schedule}
              anchorDate={entry.anchorDate}
              onFrequencyChange={(frequency) => onEntryChange(section.id, withFrequency(entry, frequency))}
              onAnchorDateChange={(anchorDate) => onEntryChange(section.id, withAnchorDate(entry, anchorDate))}
              onScheduleChange={(schedule) => onEntryChange(section.id, { ...entry, schedule })}
            />
          )}
          <BusyButton
            busy={saving}
            busyLabel="Adding…"
            disabled={!canAdd}
            className={`${primaryButtonClass} w-full justify-center disabled:opacity-50`}
          >
            {`Add ${section.title} item`}
          </BusyButton>
        </form>
      )}
      {open && body}
    </section>
  );
}

function dropClass(dragging: boolean, dropTarget: boolean): string {
  if (dropTarget) return "border-pine bg-pine/5 outline-2 outline-pine";
  return dragging ? "border-ink/10 bg-surface outline-1 outline-dashed outline-ink/25" : "border-ink/10 bg-surface";
}
