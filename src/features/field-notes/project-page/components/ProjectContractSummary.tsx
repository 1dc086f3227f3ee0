import { dateInTimeZone } from "@/lib/dates";
import { contractSummaryLine, type ContractDeadlineItem } from "@/features/field-notes/lib/progressFormats";
import { SummaryHeader } from "./SummaryHeader";
import { ValueTile } from "./ValueTile";

export interface ProjectContractSummaryProps {
  items: readonly ContractDeadlineItem[];
  timezone: string;
  expanded: boolean;
  onToggle?: () => void;
  collapsible?: boolean;
}

/** The deadlines of a contract project's timeline items, "today" taken in the business's zone. */
export function ProjectContractSummary({ items, timezone, expanded, onToggle, collapsible = true }: ProjectContractSummaryProps) {
  const open = items.filter((item) => !item.is_completed).length;
  return (
    <SummaryHeader
      title="Contract Summary"
      line={contractSummaryLine(items, dateInTimeZone(timezone))}
      expanded={expanded}
      onToggle={onToggle}
      collapsible={collapsible}
    >
      <ValueTile label="Total Timeline Items" value={items.length} />
      <ValueTile label="Completed" value={items.length - open} />
      <ValueTile label="Open" value={open} />
    </SummaryHeader>
  );
}
