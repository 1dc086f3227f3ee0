import { createContext } from "react";

/**
 * Whether the page is writing. Read only by the open item editor, so that the
 * start and end of a write draw no list again.
 */
export const SavingContext = createContext(false);
