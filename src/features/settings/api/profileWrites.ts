/** The account's own profile: a save refreshes the current user, which every page reads. */
import { currentUserKeys } from "@/lib/currentUser";
import { writeOptions } from "@/records/resourceWrite";
import { updateCurrentUser, type ProfileChanges } from "./profileApi";

export const profileWrites = {
  save: writeOptions({
    write: (changes: ProfileChanges) => updateCurrentUser(changes),
    failureText: "Profile could not be saved.",
    refreshes: [currentUserKeys.all],
  }),
};
