/**
 * The dark-mode choice. `useAppearance` shows it at once, keeps the saves in
 * order and puts the cache back on a refusal; the switch runs its save as a write.
 */
import type { Appearance } from "@/lib/navigation/appearance";
import { writeOptions } from "@/records/resourceWrite";

export interface AppearanceChange {
  /** The `save` of `useAppearance`, bound to the account. */
  save: (appearance: Appearance) => Promise<Appearance>;
  appearance: Appearance;
}

export const APPEARANCE_NOT_SAVED = "Appearance could not be saved. Please try again.";

export const appearanceWrites = {
  save: writeOptions({
    write: ({ save, appearance }: AppearanceChange) => save(appearance),
    failureText: APPEARANCE_NOT_SAVED,
  }),
};
