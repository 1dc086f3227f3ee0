import { getAccountWindowBridge, removeUrlParams, returnToNativeLogin, takeNativeVerificationCallback } from "./accountWindow";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";

let shell: FakeDesktopShell | null = null;

function inShellWindow(label: string) {
  shell = installFakeDesktopShell(null);
  window.__VELMORA_IPC__!.metadata.currentWindow.label = label;
  shell.handle("return_to_native_login", () => null);
  shell.handle("take_native_verification_callback", () => "stored-token");
  return shell;
}

afterEach(() => {
  shell?.uninstall();
  shell = null;
  window.history.replaceState(null, "", "/");
});

describe("account window functions", () => {
  it("have no bridge in a plain browser", async () => {
    expect(await getAccountWindowBridge()).toBeNull();
    expect(await returnToNativeLogin()).toBe(false);
    expect(await takeNativeVerificationCallback()).toBeNull();
  });

  it("have no bridge in a shell window other than the account window", async () => {
    const main = inShellWindow("main");
    expect(await returnToNativeLogin()).toBe(false);
    expect(await takeNativeVerificationCallback()).toBeNull();
    expect(main.commands).toEqual([]);
  });

  it("call the session commands in the account window", async () => {
    const account = inShellWindow("account");
    expect(await returnToNativeLogin()).toBe(true);
    expect(await takeNativeVerificationCallback()).toBe("stored-token");
    account.handle("take_native_verification_callback", () => null);
    expect(await takeNativeVerificationCallback()).toBeNull();
    account.handle("take_native_verification_callback", () => {
      throw "not allowed";
    });
    await expect(takeNativeVerificationCallback()).rejects.toBe("not allowed");
    expect(account.commands).toEqual([
      "return_to_native_login",
      "take_native_verification_callback",
      "take_native_verification_callback",
      "take_native_verification_callback",
    ]);
  });
});

describe("removeUrlParams", () => {
  it("drops the named parameters in a browser, keeping the rest, the fragment and the history state", () => {
    window.history.replaceState({ idx: 3 }, "", "/verify-email?token=abc&utm_source=mail#account-link");
    const replace = vi.spyOn(window.history, "replaceState");
    removeUrlParams("token", "absent");
    expect(window.location.pathname + window.location.search + window.location.hash).toBe(
      "/verify-email?utm_source=mail#account-link",
    );
    expect(window.history.state).toEqual({ idx: 3 });
    removeUrlParams("token");
    expect(replace).toHaveBeenCalledTimes(1);
  });

  it("leaves the address alone inside the desktop shell", () => {
    inShellWindow("account");
    window.history.replaceState(null, "", "/verify-email?token=abc");
    removeUrlParams("token");
    expect(window.location.search).toBe("?token=abc");
  });
});
