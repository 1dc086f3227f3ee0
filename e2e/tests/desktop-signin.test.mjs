// The sign-in road in the real desktop shell under Xvfb: the native form signs
// in through the shell, the page adopts the shell's session (also after a
// reload, before its first render), the first start is reported once, and
// logging out ends the shell's session and the service's token.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { eventually } from "../support/eventually.mjs";
import { API_BASE_URL, DEMO_OWNER, receivedRequests } from "../support/service.mjs";

async function analyticsReceived() {
  const response = await fetch(`${API_BASE_URL}/__test__/analytics/events`);
  assert.equal(response.status, 200);
  return response.json();
}

describeDesktop("the sign-in road in the desktop shell", () => {
  const desktop = useDesktopShell("signin");
  let shell;
  let token;
  before(() => ({ shell } = desktop));

  it("reports the first start of the application once, from the shell", async () => {
    const deliveries = await eventually(
      analyticsReceived,
      (list) => list.some((entry) => entry.event.event_type === "first_application_launch"),
      { message: "the first-launch event" },
    );
    const launches = deliveries.filter((entry) => entry.event.event_type === "first_application_launch");
    assert.equal(launches.length, 1);
    assert.deepEqual(launches[0].event.properties, { runtime: "desktop" });
    assert.equal(launches[0].event.application_version, "2.4.4");
    const stored = await shell.waitFor(
      `return localStorage.getItem("velmora.analytics.first-launch-sent") === "true"
         && localStorage.getItem("velmora.analytics.first-launch-event");`,
      { message: "the first launch marked as sent" },
    );
    assert.equal(stored, launches[0].event.event_id);
  });

  it("shows the shell's sentence for a wrong password, with the password field emptied", async () => {
    await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, { message: "the native form" });
    await shell.run(
      `const form = document.querySelector("input[name=email]").form;
       form.elements.namedItem("email").value = args[0];
       form.elements.namedItem("password").value = "not-the-password";
       form.requestSubmit();
       return true;`,
      DEMO_OWNER.email,
    );
    const alert = await shell.waitFor(`return document.querySelector("[role=alert]")?.textContent ?? null;`, {
      message: "the sign-in error",
    });
    assert.equal(alert, "Invalid email or password.");
    assert.equal(await shell.run(`return document.querySelector("input[name=password]").value;`), "");
    assert.equal(await shell.run(`return location.pathname;`), "/login");
  });

  it("signs in with an e-mail typed with blanks; the password leaves the field at once", async () => {
    await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, { message: "the native form" });
    const atSubmit = await shell.run(
      `const [email, password] = args;
       const form = document.querySelector("input[name=email]").form;
       form.elements.namedItem("email").value = email;
       form.elements.namedItem("password").value = password;
       form.requestSubmit();
       return { password: form.elements.namedItem("password").value, rememberBox: form.querySelector("input[type=checkbox]") !== null };`,
      `  ${DEMO_OWNER.email}  `,
      DEMO_OWNER.password,
    );
    assert.deepEqual(atSubmit, { password: "", rememberBox: false });

    await shell.waitFor(`return location.pathname.startsWith("/app");`, { message: "the application after sign-in" });
    token = await shell.run(`return sessionStorage.getItem("project-velmora-token");`);
    assert.ok(token, "the page holds a token");
    const native = await shell.run(`return (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken;`);
    assert.equal(native, token, "the page adopted the shell's own session");
    assert.equal(await shell.run(`return localStorage.getItem("project-velmora-token");`), null);
  });

  it("takes the session over from the shell before the first render after a reload", async () => {
    // Only the shell still knows the session once the page's own copy is gone.
    // The old document is marked, so sampling starts only in the reloaded one.
    await shell.run(
      `window.__velmoraOldDocument = true; sessionStorage.removeItem("project-velmora-token"); setTimeout(() => location.reload(), 0); return true;`,
    );
    const samples = await shell.waitFor(
      `if (window.__velmoraOldDocument || document.readyState === "loading") return null;
       const seen = [];
       const deadline = Date.now() + 2500;
       while (Date.now() < deadline) {
         seen.push(location.pathname + (document.querySelector("input[name=email]") ? "+form" : ""));
         if (location.pathname.startsWith("/app") && document.querySelector("main, nav")) break;
         await new Promise((resolve) => setTimeout(resolve, 10));
       }
       return seen;`,
      { message: "the reloaded page" },
    );
    assert.ok(samples.at(-1).startsWith("/app"), `ended on ${samples.at(-1)}`);
    assert.ok(!samples.some((sample) => sample.includes("+form")), `the sign-in form showed: ${samples.join(", ")}`);
    assert.equal(await shell.run(`return sessionStorage.getItem("project-velmora-token");`), token);
  });

  it("logs out: the shell's session ends, the service forgets the token, the native form returns", async () => {
    await shell.waitFor(
      `const open = [...document.querySelectorAll("button")].find((b) => (b.getAttribute("aria-label") || "").startsWith("Account menu"));
       if (!open) return false;
       open.click();
       await new Promise((resolve) => setTimeout(resolve, 50));
       const logout = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Logout");
       if (!logout) return false;
       logout.click();
       return true;`,
      { message: "the Logout entry of the account menu" },
    );
    await shell.waitFor(`return location.pathname === "/login" && document.querySelector("input[name=email]") !== null;`, {
      message: "the native form after logout",
    });
    const state = await shell.run(
      `return { page: sessionStorage.getItem("project-velmora-token"),
                native: (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken };`,
    );
    assert.deepEqual(state, { page: null, native: null });
    const logouts = await receivedRequests("/auth/logout");
    assert.equal(logouts.at(-1)?.headers.authorization, `Bearer ${token}`);
    const me = await fetch(`${API_BASE_URL}/auth/me`, { headers: { Authorization: `Bearer ${token}` } });
    assert.equal(me.status, 401);
  });
});
