// The settings page in the real executable under Xvfb: profile photos prepared by WebKit's
// own canvas encoders (PNG and JPEG), and a password change that ends the native session
// and lands on the shell's sign-in form.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, apiSignIn } from "../support/service.mjs";

const NEW_PASSWORD = "sturdy-beams-42";

async function currentUser() {
  const token = await apiSignIn();
  const response = await fetch(`${API_BASE_URL}/auth/me`, { headers: { Authorization: `Bearer ${token}` } });
  return response.json();
}

describeDesktop("settings in the desktop shell", () => {
  const desktop = useDesktopShell("settings", { account: DEMO_OWNER, path: "/app/settings" });
  let shell;
  before(async () => {
    ({ shell } = desktop);
    await shell.waitFor(
      `return document.querySelector("main h1")?.textContent === "Velmora Settings" && document.body.textContent.includes("${DEMO_OWNER.email}");`,
      {
        message: "the settings page",
        timeoutMs: 30000,
      },
    );
  });

  it("prepares a PNG and a JPEG photo with WebKit's canvas and saves the JPEG", async () => {
    for (const type of ["image/png", "image/jpeg"]) {
      // A 1600 × 800 picture drawn and encoded by WebKit, chosen through the photo input.
      await shell.run(
        `const [type] = args;
         const canvas = document.createElement("canvas");
         canvas.width = 1600;
         canvas.height = 800;
         const context = canvas.getContext("2d");
         context.fillStyle = "#28534f";
         context.fillRect(0, 0, 1600, 800);
         context.fillStyle = "#f4b860";
         context.fillRect(300, 200, 700, 300);
         const blob = await new Promise((resolve) => canvas.toBlob(resolve, type));
         const input = [...document.querySelectorAll("input[type=file]")].find((element) => element.closest("label")?.textContent.includes("Upload Photo"));
         const transfer = new DataTransfer();
         transfer.items.add(new File([blob], "me", { type }));
         input.files = transfer.files;
         input.dispatchEvent(new Event("change", { bubbles: true }));
         return true;`,
        type,
      );
      const photo = await shell.waitFor(
        `const image = document.querySelector("img[alt='Profile photo']");
         if (!image?.src.startsWith("data:${type};base64,") || !image.complete) return null;
         return { width: image.naturalWidth, height: image.naturalHeight };`,
        { message: `the prepared ${type} photo` },
      );
      assert.deepEqual(photo, { width: 512, height: 256 }, type);
    }
    await shell.click(`[...document.querySelectorAll("button")].find((button) => button.textContent === "Save Profile")`);
    for (let tries = 0; ; tries += 1) {
      const user = await currentUser();
      if (user.profile_photo_url?.startsWith("data:image/jpeg;base64,")) break;
      assert.ok(tries < 60, "the service keeps the JPEG photo");
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  });

  it("ends the native session after a password change and lands on the sign-in form", async () => {
    await shell.run(
      `const [current, next] = args;
       document.querySelector("details:has(#settings-change-password-form)").open = true;
       const form = document.getElementById("settings-change-password-form");
       form.elements.namedItem("settings-current-password").value = current;
       form.elements.namedItem("settings-new-password").value = next;
       form.elements.namedItem("settings-confirm-new-password").value = next;
       form.requestSubmit();
       return true;`,
      DEMO_OWNER.password,
      NEW_PASSWORD,
    );
    await shell.waitFor(`return location.pathname === "/login" && location.search === "?passwordChanged=1";`, {
      message: "the sign-in page after the change",
      timeoutMs: 30000,
    });
    // The shell's own sign-in form (the browser form's notice is not part of it).
    await shell.waitFor(`return document.querySelector("input[name=email]") !== null;`, { message: "the native sign-in form" });
    const native = await shell.run(`return (await window.__VELMORA_IPC__.invoke("get_native_session", {})).accessToken ?? null;`);
    assert.equal(native, null);
    await apiSignIn({ email: DEMO_OWNER.email, password: NEW_PASSWORD });
  });
});
