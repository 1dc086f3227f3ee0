// Notifications in the real executable under Xvfb, on a private session bus
// with a stand-in notification service: with the window in the background, a
// direct message from another user and a calendar reminder each raise exactly
// one system notification (the reminder's text escaped for the notification
// server's markup); acting on the message's notification opens its
// conversation and brings the window to the front (whose focus renews the
// session token while the conversation is read).
import { after, before, it } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, apiSignIn, fireReminder } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const GUI_TOOLS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build/desktop/tests/gui");
const X11_TOOL = path.join(GUI_TOOLS, "velmora_x11_window_tool");
const NOTIFICATION_STUB = path.join(GUI_TOOLS, "velmora_notification_service_stub");
const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };
const execFileAsync = promisify(execFile);

/** A private session bus; answers its address and the process. */
async function startSessionBus() {
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], { stdio: ["ignore", "pipe", "ignore"] });
  const [line] = await Promise.race([
    (async () => {
      for await (const text of createInterface({ input: bus.stdout })) return [text.trim()];
      return [""];
    })(),
    new Promise((_, reject) => bus.once("exit", (code) => reject(new Error(`dbus-daemon ended (${code})`)))),
  ]);
  return { process: bus, address: line };
}

/** The stand-in notification service on that bus: the Notify calls it received, and clicking one. */
async function startNotificationService(address) {
  const stub = spawn(NOTIFICATION_STUB, [], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["pipe", "pipe", "inherit"],
  });
  const received = [];
  /** @type {Promise<void>} */
  const ready = new Promise((resolve, reject) => {
    stub.once("exit", (code) => reject(new Error(`notification stub ended (${code})`)));
    createInterface({ input: stub.stdout }).on("line", (line) => {
      if (line === "ready") resolve();
      else received.push(JSON.parse(line));
    });
  });
  await ready;
  return { process: stub, received, click: (id) => stub.stdin.write(`invoke ${id}\n`) };
}

describeDesktop("notifications in the desktop shell", () => {
  let bus;
  let notifications;
  // The shell talks to a session bus of its own, where the stand-in notification service listens.
  const desktop = useDesktopShell("notifications", {
    account: DEMO_OWNER,
    env: () => ({ DBUS_SESSION_BUS_ADDRESS: bus.address }),
    beforeLaunch: async () => {
      bus = await startSessionBus();
      notifications = await startNotificationService(bus.address);
    },
  });
  let shell;
  let x11;
  before(() => {
    ({ shell } = desktop);
    x11 = (...args) =>
      execFileAsync(X11_TOOL, args, { env: { ...process.env, DISPLAY: shell.display } }).then(({ stdout }) => stdout.trim());
  });
  after(() => {
    notifications?.process.kill();
    bus?.process.kill();
  });

  it("raises one notification per new item in the background; acting on one opens it and brings the window forward", async () => {
    await shell.goTo("/app/chat");
    const toggle = `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Enable Notifications")`;
    await shell.waitFor(`return ${toggle}?.disabled === false;`, { message: "the notification switch", timeoutMs: 30000 });

    // News of the last minutes, while the window is in the background: the first pass shows them.
    const adminToken = await apiSignIn(ADMIN);
    const sent = await fetch(`${API_BASE_URL}/chat/messages?business_id=2&peer_id=1`, {
      method: "POST",
      headers: { Authorization: `Bearer ${adminToken}`, "Content-Type": "application/json" },
      body: JSON.stringify({ body: "Crane arrives at 7", request_key: crypto.randomUUID(), recipient_id: 1 }),
    });
    assert.equal(sent.status, 204);
    const reminderId = await fireReminder({ date: "2027-02-03", text: "Check <b>roof</b> & gutters" });
    await x11("blur", "VELMORA");
    await shell.waitFor(`return document.hasFocus() === false;`, { message: "the window in the background" });

    await shell.click(toggle);
    await shell.waitFor(`return document.body.textContent.includes("Desktop notifications enabled while VELMORA is running");`, {
      message: "notifications switched on",
    });
    const [message, reminder] = await eventually(
      () => notifications.received,
      (list) => list.length >= 2,
      { message: "two notifications", timeoutMs: 20000 },
    );
    assert.deepEqual(
      [message, reminder].map(({ app, summary, body, actions }) => ({ app, summary, body, actions })),
      [
        { app: "VELMORA", summary: "VELMORA", body: "New Chat message", actions: ["default", "Open"] },
        { app: "VELMORA", summary: "VELMORA", body: "Check &lt;b&gt;roof&lt;/b&gt; &amp; gutters", actions: ["default", "Open"] },
      ],
    );
    assert.equal(
      await shell.run(`return document.querySelector("[aria-label='Dismiss notification']") === null;`),
      true,
      "no toast in the background",
    );

    // Another pass finds nothing new.
    await shell.run(`window.dispatchEvent(new Event("velmora-chat-alerts")); return true;`);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(notifications.received.length, 2);

    notifications.click(message.id);
    await shell.waitFor(`return location.pathname === "/app/chat" && location.search.startsWith("?notificationId=");`, {
      message: "the conversation's address",
    });
    await shell.waitFor(`return document.body.textContent.includes("Crane arrives at 7");`, {
      message: "the direct message",
      timeoutMs: 20000,
    });
    assert.equal(await x11("focused", "VELMORA"), "yes", "the window came to the front");

    await x11("blur", "VELMORA");
    notifications.click(reminder.id);
    await shell.waitFor(
      `return location.pathname === "/app/calendar" && location.search === ${JSON.stringify(`?reminderId=${reminderId}`)};`,
      {
        message: "the reminder's day",
      },
    );
    assert.equal(await x11("focused", "VELMORA"), "yes");
  });
});
