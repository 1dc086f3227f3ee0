import type { ChangeEvent } from "react";
import { isAndroidNative } from "@/lib/mobile/androidShell";
import { formButtonClass } from "@/components/form";

interface ProfilePhotoPickerProps {
  onPhotoSelected: (file: File | undefined) => void;
}

function PhotoInput({ label, capture, onPhotoSelected }: ProfilePhotoPickerProps & { label: string; capture?: "environment" }) {
  const choose = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared so that choosing the same file again is noticed.
    event.target.value = "";
    onPhotoSelected(file);
  };
  return (
    <label className={`${formButtonClass} inline-flex cursor-pointer items-center focus-within:ring-2 focus-within:ring-pine/40`}>
      {label}
      <input type="file" accept="image/*" capture={capture} className="sr-only" onChange={choose} />
    </label>
  );
}

/** The photo inputs: on Android a gallery and a camera picker, elsewhere one upload picker. */
export function ProfilePhotoPicker({ onPhotoSelected }: ProfilePhotoPickerProps) {
  if (isAndroidNative()) {
    return (
      <>
        <PhotoInput label="Choose Photo" onPhotoSelected={onPhotoSelected} />
        <PhotoInput label="Take Photo" capture="environment" onPhotoSelected={onPhotoSelected} />
      </>
    );
  }
  return <PhotoInput label="Upload Photo" onPhotoSelected={onPhotoSelected} />;
}
