import { useEffect, useState, type FormEvent } from "react";
import { UserRound } from "lucide-react";
import type { CurrentUser } from "@/lib/currentUser";
import { ErrorNotice, Field, formButtonClass, formInputClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { errorText } from "@/lib/errorText";
import { settingsPrimaryButtonClass } from "../components/settingsStyles";
import { prepareCompanyLogo } from "@/lib/companyLogo";
import type { ProfileChanges } from "../api/profileApi";
import { ProfilePhotoPicker } from "./ProfilePhotoPicker";

interface ProfileSettingsProps {
  user: CurrentUser | undefined;
  isSaving: boolean;
  onSave: (changes: ProfileChanges) => void;
  /** The message of the last failed save, if any. */
  error?: string;
}

export const PROFILE_NAME_MAX_LENGTH = 255;

/** The account form: display name and profile photo, sent together on "Save Profile". */
export function ProfileSettings({ user, isSaving, onSave, error }: ProfileSettingsProps) {
  const [name, setName] = useState(user?.full_name ?? "");
  const [photo, setPhoto] = useState<string | null>(user?.profile_photo_url ?? null);
  const [photoError, setPhotoError] = useState("");
  // Not a write's state: the chosen picture is made small here, before any save.
  const [preparing, setPreparing] = useState(false);

  // The server's values replace the form's whenever they change.
  useEffect(() => {
    setName(user?.full_name ?? "");
    setPhoto(user?.profile_photo_url ?? null);
  }, [user?.full_name, user?.profile_photo_url]);

  // A photo is made small the same way a logo is, so it never swells the account record.
  const choosePhoto = async (file: File | undefined) => {
    if (!file) return;
    setPhotoError("");
    setPreparing(true);
    try {
      setPhoto(await prepareCompanyLogo(file));
    } catch (failure) {
      setPhotoError(errorText(failure, "Unable to prepare this logo."));
    } finally {
      setPreparing(false);
    }
  };

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (isBlankText(trimmed)) return;
    onSave({ full_name: trimmed, profile_photo_url: photo });
  };

  return (
    <form className="space-y-4" onSubmit={submit}>
      <div className="flex items-center gap-4">
        <div className="grid h-16 w-16 shrink-0 place-items-center overflow-hidden rounded-xl bg-ink/5">
          {photo ? (
            <img src={photo} alt="Profile photo" className="h-full w-full object-cover" />
          ) : (
            <span className="grid h-11 w-11 place-items-center rounded-full bg-ink/10 text-graphite" aria-hidden="true">
              <UserRound size={24} />
            </span>
          )}
        </div>
        <div className="min-w-0">
          <p className="truncate font-semibold text-ink">{user?.email ?? "Loading"}</p>
          <p className="text-sm text-graphite">Profile photo stays with this VELMORA account.</p>
        </div>
      </div>
      <Field label="Name">
        <input
          className={formInputClass}
          name="full_name"
          value={name}
          required
          maxLength={PROFILE_NAME_MAX_LENGTH}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <div className="flex flex-wrap items-center gap-2">
        <ProfilePhotoPicker onPhotoSelected={(file) => void choosePhoto(file)} />
        {photo ? (
          <button
            type="button"
            className={formButtonClass}
            onClick={() => {
              setPhotoError("");
              setPhoto(null);
            }}
          >
            Remove Photo
          </button>
        ) : null}
      </div>
      {photoError ? (
        <p role="alert" className="text-sm text-red-700">
          {photoError}
        </p>
      ) : null}
      {error ? <ErrorNotice>{error}</ErrorNotice> : null}
      <BusyButton busy={isSaving} className={settingsPrimaryButtonClass} disabled={isSaving || preparing || isBlankText(name)}>
        Save Profile
      </BusyButton>
    </form>
  );
}
