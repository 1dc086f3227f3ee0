import { useId, type ChangeEvent } from "react";
import { Camera, ImagePlus } from "lucide-react";
import { secondaryButtonClass } from "@/components/form";

export interface PhotoPickersProps {
  disabled: boolean;
  onPick: (file: File | undefined) => void;
}

/** "Take Photo" (the rear camera where there is one) and "Choose Photo"; each is cleared after a pick, so the same file can be picked again. */
export function PhotoPickers({ disabled, onPick }: PhotoPickersProps) {
  const id = useId();
  const picked = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    onPick(file);
  };
  const pickerClass = `${secondaryButtonClass} inline-flex cursor-pointer items-center gap-2 focus-within:ring-2 ${disabled ? "pointer-events-none opacity-60" : ""}`;
  return (
    <div className="flex flex-wrap gap-2">
      <label htmlFor={`${id}-take`} className={pickerClass}>
        <Camera aria-hidden="true" className="h-4 w-4" />
        Take Photo
        <input
          id={`${id}-take`}
          type="file"
          accept="image/*"
          capture="environment"
          className="sr-only"
          disabled={disabled}
          onChange={picked}
        />
      </label>
      <label htmlFor={`${id}-choose`} className={pickerClass}>
        <ImagePlus aria-hidden="true" className="h-4 w-4" />
        Choose Photo
        <input id={`${id}-choose`} type="file" accept="image/*" className="sr-only" disabled={disabled} onChange={picked} />
      </label>
    </div>
  );
}
