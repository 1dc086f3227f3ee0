// Members of the window, the document, the navigator and the element
// prototypes that test files replace or delete by hand (jsdom lacks several
// of them). src/test/setup.ts puts each back as it was after every file, so a
// file that touches only these can share a worker (web-build/testIsolation.ts).
// Keys name the owner as the tests write it.
export const REPLACED_MEMBERS = {
  window: [
    "__VELMORA_IPC__",
    "__VELMORA_MOBILE__",
    "__VELMORA_WINDOWS_DESKTOP__",
    "innerHeight",
    "scrollBy",
    "scrollY",
    "webkit",
  ],
  document: ["elementFromPoint", "execCommand", "fonts", "referrer", "visibilityState"],
  navigator: ["clipboard", "geolocation", "sendBeacon", "userAgent"],
  "Element.prototype": ["scrollIntoView"],
  "HTMLElement.prototype": ["hasPointerCapture", "releasePointerCapture", "setPointerCapture"],
  "HTMLDialogElement.prototype": ["close", "showModal"],
  "HTMLImageElement.prototype": ["complete"],
} as const satisfies Record<string, readonly string[]>;

export type ReplacedMemberOwner = keyof typeof REPLACED_MEMBERS;
