/** The navigation editor's save, one per change the menu already shows (saveNavigation.ts). */
import { writeOptions } from "@/records/resourceWrite";
import { sendNavigationChange, type NavigationChange } from "./saveNavigation";

export const navigationWrites = {
  save: writeOptions({
    write: (change: NavigationChange) => sendNavigationChange(change),
    failureText: "Backend save failed. Previous settings were restored.",
  }),
};
