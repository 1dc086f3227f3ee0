import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { ColorPicker } from "@/components/ColorPicker";
import { Dialog } from "@/components/Dialog";
import { ErrorNotice, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { calendarKeys } from "@/records/calendar";
import { leadKeys, saveLeadsColor } from "@/records/leads";

export const DEFAULT_LEADS_COLOR = "#d97706";

interface LeadsColorDialogProps {
  token: string | null;
  initial: string;
  onClose: () => void;
}

export function LeadsColorDialog({ token, initial, onClose }: LeadsColorDialogProps) {
  const queryClient = useQueryClient();
  const [color, setColor] = useState(initial);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const close = () => {
    if (!saving) onClose();
  };

  async function save() {
    setSaving(true);
    setError(null);
    try {
      const stored = await saveLeadsColor(color);
      queryClient.setQueryData(leadKeys.color(token), stored);
      await queryClient.invalidateQueries({ queryKey: calendarKeys.all });
      setSaving(false);
      onClose();
    } catch (failure) {
      setSaving(false);
      setError(failure instanceof Error && failure.message ? failure.message : "Color could not be saved. Try again.");
    }
  }

  return (
    <Dialog title="Leads Color" busy={saving} onClose={close}>
      <ColorPicker
        value={color}
        onChange={setColor}
        label="Calendar Color"
        description="Used for all lead follow-ups and appointments in your VELMORA Calendar view. Click the color to choose another."
      />
      {error && (
        <div className="mt-4">
          <ErrorNotice>{error}</ErrorNotice>
        </div>
      )}
      <div className="mt-6 flex justify-end gap-2">
        <button type="button" className={secondaryButtonClass} disabled={saving} onClick={close}>
          Cancel
        </button>
        <button
          type="button"
          className={`${primaryButtonClass} disabled:opacity-60`}
          disabled={saving}
          onClick={() => void save()}
        >
          {saving ? "Saving…" : "Save"}
        </button>
      </div>
    </Dialog>
  );
}
