import { isPermissionGranted, NOTIFICATION_ACTION_EVENT, onAction, requestPermission, sendNotification } from "./notifications";
import { installFakeShell } from "./testing";
import { bringWindowToFront, restartApp } from "./windowControl";

afterEach(() => {
  delete window.__VELMORA_IPC__;
});

describe("desktop notifications", () => {
  it("asks the shell for the permission state and the permission", async () => {
    installFakeShell((command) => (command === "notification.is_permission_granted" ? false : "granted"));
    await expect(isPermissionGranted()).resolves.toBe(false);
    await expect(requestPermission()).resolves.toBe("granted");
  });

  it("sends id, title, body and extra as given", async () => {
    const shell = installFakeShell(() => null);
    const url = "/app/chat?notificationId=0f8fad5b-d9cb-469f-a165-70867728950e";
    await sendNotification({ id: 440920331, title: "VELMORA", body: "New Chat message", extra: { url } });
    expect(shell.calls).toEqual([
      {
        command: "notification.notify",
        args: { id: 440920331, title: "VELMORA", body: "New Chat message", extra: { url } },
      },
    ]);
  });

  it("delivers acted-on notifications until unregistered", async () => {
    const shell = installFakeShell(() => null);
    const seen: unknown[] = [];
    const registration = await onAction((n) => seen.push(n.extra?.url));
    shell.emit(NOTIFICATION_ACTION_EVENT, { id: 1, title: "VELMORA", extra: { url: "/app/chat" } });
    registration.unregister();
    shell.emit(NOTIFICATION_ACTION_EVENT, { id: 2, title: "VELMORA", extra: { url: "/app/calendar" } });
    expect(seen).toEqual(["/app/chat"]);
  });
});

describe("window control", () => {
  it("shows, restores and focuses the calling window in that order", async () => {
    const shell = installFakeShell(() => null);
    await bringWindowToFront();
    expect(shell.calls).toEqual([
      { command: "window.show", args: { label: "main" } },
      { command: "window.unminimize", args: { label: "main" } },
      { command: "window.set_focus", args: { label: "main" } },
    ]);
  });

  it("stops at the first refused step and passes its text on", async () => {
    const shell = installFakeShell((command) => {
      if (command === "window.show") throw "Command window.show not allowed by ACL";
      return null;
    });
    await expect(bringWindowToFront()).rejects.toBe("Command window.show not allowed by ACL");
    expect(shell.commands()).toEqual(["window.show"]);
  });

  it("asks the process facility to restart", async () => {
    const shell = installFakeShell(() => null);
    await restartApp();
    expect(shell.commands()).toEqual(["process.restart"]);
  });
});
