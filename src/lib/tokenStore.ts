/**
 * The bearer token of the signed-in user. Non-component code reads
 * `useAuthStore.getState().token`; components subscribe with a selector.
 *
 * A remembered sign-in keeps the token in local storage, any other in session
 * storage (so it ends with the window). Signing in or out runs the storage
 * clean-up rule of appStorage.ts.
 */
import { create } from "zustand";
import { TOKEN_STORAGE_KEY, clearAppStorage } from "./appStorage";
import { retireChatPush } from "./chatPush";
import { markStartup } from "./startupMarks";

export { clearAppStorage, TOKEN_STORAGE_KEY } from "./appStorage";

export interface AuthState {
  token: string | null;
  /** Sign-in: clears the previous session's keys and stores the token. */
  setToken: (token: string, remember?: boolean) => void;
  /** A renewed token of the same session, kept in the storage the session chose. */
  refreshToken: (token: string) => void;
  /** Sign-out: removes the token and the session's keys. */
  clearToken: () => void;
  /** The renewal of the token now under way, or null: a request refused meanwhile waits for it. */
  renewal: Promise<unknown> | null;
  /** Marks a renewal as under way until it settles. */
  trackRenewal: (renewal: Promise<unknown>) => void;
}

/** The token stored by an earlier page of this session; local storage wins. */
export function readStoredToken(): string | null {
  const remembered = window.localStorage.getItem(TOKEN_STORAGE_KEY);
  if (remembered !== null) return remembered;
  return window.sessionStorage.getItem(TOKEN_STORAGE_KEY);
}

function removeStoredToken(): void {
  window.localStorage.removeItem(TOKEN_STORAGE_KEY);
  window.sessionStorage.removeItem(TOKEN_STORAGE_KEY);
}

export const useAuthStore = create<AuthState>()((set, get) => ({
  token: typeof window === "undefined" ? null : readStoredToken(),
  renewal: null,

  trackRenewal(renewal) {
    set({ renewal });
    const settle = () => {
      if (get().renewal === renewal) set({ renewal: null });
    };
    renewal.then(settle, settle);
  },

  setToken(token, remember = false) {
    clearAppStorage({ preserveProjectNavigation: true });
    (remember ? window.localStorage : window.sessionStorage).setItem(TOKEN_STORAGE_KEY, token);
    set({ token });
    markStartup("signed-in");
  },

  refreshToken(token) {
    const remembered = window.localStorage.getItem(TOKEN_STORAGE_KEY) !== null;
    removeStoredToken();
    (remembered ? window.localStorage : window.sessionStorage).setItem(TOKEN_STORAGE_KEY, token);
    set({ token });
  },

  clearToken() {
    if (typeof navigator !== "undefined" && "serviceWorker" in navigator) {
      // Runs on its own: sign-out never waits for the push clean-up, and its failures do not matter.
      void retireChatPush().catch(() => undefined);
    }
    removeStoredToken();
    clearAppStorage({ preserveProjectNavigation: false });
    set({ token: null });
  },
}));
