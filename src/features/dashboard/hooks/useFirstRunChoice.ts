// Whether to offer a customer without projects the sample or their own business,
// remembered per customer on this device.
import { useState } from "react";
import { COMPANION_WELCOME_KEY } from "@/components/layout/AppHeader";
import { useAuthStore } from "@/lib/tokenStore";
import {
  firstRunCustomerId,
  firstRunDismissedKey,
  readFirstRunDismissed,
  shouldOfferFirstRunChoice,
  writeFirstRunDismissed,
} from "../lib/firstRun";

function companionWelcomeShown(): boolean {
  try {
    return sessionStorage.getItem(COMPANION_WELCOME_KEY) === "1";
  } catch {
    return false;
  }
}

export function useFirstRunChoice(projects: readonly unknown[] | undefined) {
  const token = useAuthStore((state) => state.token);
  const key = firstRunDismissedKey(firstRunCustomerId(token));
  // Read once per visit of the page.
  const [dismissed, setDismissed] = useState(() => readFirstRunDismissed(key));
  const offered = shouldOfferFirstRunChoice({ dismissed, companionWelcome: companionWelcomeShown(), projects });
  const dismiss = () => {
    writeFirstRunDismissed(key);
    setDismissed(true);
  };
  return { offered, dismiss };
}
