import { Archive } from "lucide-react";
import { primaryButtonClass } from "@/components/form";
import type { Lead } from "@/records/leads";
import { LeadRemovalDialog } from "./LeadRemovalDialog";

interface ArchiveLeadDialogProps {
  lead: Lead;
  isArchiving: boolean;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}

export function ArchiveLeadDialog({ lead, isArchiving, error, onCancel, onConfirm }: ArchiveLeadDialogProps) {
  return (
    <LeadRemovalDialog
      heading={`Archive lead ${lead.customer_name}?`}
      icon={<Archive aria-hidden="true" className="h-6 w-6 shrink-0" />}
      texts={[
        "The lead and its complete history will move to Archived Leads. Its converted Project and Customer remain unchanged.",
        "Any follow-up or scheduled lead activity will be cleared and queued for Calendar Synchronization cleanup.",
      ]}
      busy={isArchiving}
      error={error}
      confirmLabel="Archive Lead"
      busyLabel="Archiving…"
      confirmClass={primaryButtonClass}
      onCancel={onCancel}
      onConfirm={onConfirm}
    />
  );
}
