import { afterAll, afterEach, vi } from "vitest";
import { REPLACED_MEMBERS, type ReplacedMemberOwner } from "./replacedMembers";

// Files that run without a DOM (`// @vitest-environment node`: pure modules)
// skip the DOM helpers, whose import alone costs each such file more than its tests.
if (typeof document !== "undefined") {
  await import("@testing-library/jest-dom/vitest");
  const { cleanup, configure } = await import("@testing-library/react");
  // Lazy page modules and query round trips take more than a second on a busy machine;
  // a longer wait costs nothing when the awaited element shows up at once.
  configure({ asyncUtilTimeout: 5000 });
  // The library unmounts after each test only in the first file of a shared
  // worker (it registers when first imported), so every file registers it here.
  afterEach(cleanup);
  startFromFreshDocument();
  afterAll(keepReplacedMembers());
}

// Files of the shared project run one after another in one worker with one
// window; each starts as it would in a fresh worker: its own copy of the
// application's modules (stores, caches), an empty document (a bare body) and storage, real
// timers, no stubbed globals and no spies left from the file before.
vi.resetModules();
afterAll(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

/** Notes the members files replace by hand; the returned function puts them back as they were. */
function keepReplacedMembers(): () => void {
  const owners: Record<ReplacedMemberOwner, object> = {
    window,
    document,
    navigator,
    "Element.prototype": Element.prototype,
    "HTMLElement.prototype": HTMLElement.prototype,
    "HTMLDialogElement.prototype": HTMLDialogElement.prototype,
    "HTMLImageElement.prototype": HTMLImageElement.prototype,
  };
  const kept = Object.entries(REPLACED_MEMBERS).flatMap(([owner, names]) =>
    names.map((name) => {
      const target = owners[owner as ReplacedMemberOwner];
      return { target, name, descriptor: Object.getOwnPropertyDescriptor(target, name) };
    }),
  );
  return () => {
    for (const { target, name, descriptor } of kept) {
      if (descriptor) Object.defineProperty(target, name, descriptor);
      else Reflect.deleteProperty(target, name);
    }
  };
}

function startFromFreshDocument() {
  document.head.innerHTML = "";
  document.body.innerHTML = "";
  for (const name of document.body.getAttributeNames()) document.body.removeAttribute(name);
  document.title = "";
  localStorage.clear();
  sessionStorage.clear();
  for (const cookie of document.cookie.split(";")) {
    const name = cookie.split("=")[0].trim();
    if (name) document.cookie = `${name}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/`;
  }
  window.history.replaceState(null, "", "/");
}

export {};
