// The real executable under Xvfb: the embedded interface boots in the main
// window, signs in through the native form against the stand-in, and the
// page's requests carry the bearer token through the shell's HTTP facility.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER, receivedRequests } from "../support/service.mjs";

describeDesktop("boot in the desktop shell", () => {
  const desktop = useDesktopShell("boot");
  let shell;
  before(() => ({ shell } = desktop));

  it("boots the embedded interface with the desktop flag, the nonce-carrying style and no service worker", async () => {
    await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, { message: "the native sign-in form" });
    const page = await shell.run(`
      const style = document.querySelector("head style");
      const workers = navigator.serviceWorker ? (await navigator.serviceWorker.getRegistrations()).length : 0;
      return {
        flag: window.__VELMORA_WINDOWS_DESKTOP__ === true,
        bridge: typeof window.__VELMORA_IPC__,
        path: location.pathname,
        theme: document.documentElement.dataset.theme,
        nonce: style ? style.nonce : null,
        styleApplied: Boolean(style && style.sheet && style.sheet.cssRules.length > 0),
        workers,
      };`);
    assert.equal(page.flag, true);
    assert.equal(page.bridge, "object");
    assert.equal(page.path, "/login");
    assert.equal(page.theme, "dark");
    assert.match(page.nonce, /^[0-9]+$/, "the shell filled the style nonce");
    assert.equal(page.styleApplied, true, "the inline style is allowed by the page's policy");
    assert.equal(page.workers, 0);
  });

  it("keeps a file dropped outside a file input from opening", async () => {
    const prevented = await shell.run(`
      const transfer = new DataTransfer();
      transfer.items.add(new File(["x"], "notes.txt", { type: "text/plain" }));
      const event = new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;`);
    assert.equal(prevented, true);
  });

  it("signs in through the native form; the current user's request carries the bearer token", async () => {
    await shell.signIn(DEMO_OWNER);
    const token = await shell.run(`return sessionStorage.getItem("project-velmora-token");`);
    assert.ok(token, "the native session's token reached the page's token store");
    const requests = await receivedRequests("/auth/me");
    assert.ok(requests.length > 0, "the page asked for the current user");
    assert.ok(requests.every((request) => request.headers.authorization === `Bearer ${token}`));
  });
});
