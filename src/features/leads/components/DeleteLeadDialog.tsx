import { Trash2 } from "lucide-react";
import { dangerButtonClass } from "@/components/form";
import type { Lead } from "@/records/leads";
import { LeadRemovalDialog } from "./LeadRemovalDialog";

interface DeleteLeadDialogProps {
  lead: Lead;
  isDeleting: boolean;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}

export function DeleteLeadDialog({ lead, isDeleting, error, onCancel, onConfirm }: DeleteLeadDialogProps) {
  const texts = [
    "This permanently removes the lead and linked follow-up reminder. Its immutable activity audit records are retained.",
  ];
  if (lead.status === "converted") texts.push("The converted Project and Customer are preserved.");
  return (
    <LeadRemovalDialog
      heading={`Delete lead ${lead.customer_name}?`}
      icon={<Trash2 aria-hidden="true" className="h-6 w-6 shrink-0 text-red-700" />}
      texts={texts}
      busy={isDeleting}
      error={error}
      confirmLabel="Delete Lead"
      busyLabel="Deleting…"
      confirmClass={dangerButtonClass}
      onCancel={onCancel}
      onConfirm={onConfirm}
    />
  );
}
