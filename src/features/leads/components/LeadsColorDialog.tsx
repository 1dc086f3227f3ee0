import { useState } from "react";
import { ColorPicker } from "@/components/ColorPicker";
import { Dialog } from "@/components/Dialog";
import { ErrorNotice, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { leadWrites } from "@/records/leads/leadWrites";
import { useResourceWrite } from "@/records/resourceWrite";

export const DEFAULT_LEADS_COLOR = "#d97706";

interface LeadsColorDialogProps {
  token: string | null;
  initial: string;
  onClose: () => void;
}

export function LeadsColorDialog({ token, initial, onClose }: LeadsColorDialogProps) {
  const [color, setColor] = useState(initial);
  const write = useResourceWrite(leadWrites.saveColor);
  const { isPending: saving, error } = write;
  const close = () => {
    if (!saving) onClose();
  };

  async function save() {
    if ((await write.run({ token, color })).ok) onClose();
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
