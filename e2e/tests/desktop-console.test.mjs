// The operator console in the real executable under Xvfb: a permanent deletion
// is a DELETE with a JSON body, carried by the shell's HTTP facility.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, receivedRequests } from "../support/service.mjs";

const OPERATOR = { email: "operator@velmora.test", password: DEMO_OWNER.password };
const LOCAL_CUSTOMER = "Local Test Renovations";

describeDesktop("operator console in the desktop shell", () => {
  const desktop = useDesktopShell("console");
  let shell;
  before(() => ({ shell } = desktop));

  it("deletes the local test customer for good through the HTTP facility", async () => {
    await shell.signIn(OPERATOR);
    await shell.goTo("/console/customers");

    const card = `[...document.querySelectorAll("article")].find((card) => card.querySelector("h3")?.textContent === ${JSON.stringify(LOCAL_CUSTOMER)})`;
    await shell.waitFor(`return Boolean(${card});`, { message: "the local test customer's card" });
    await shell.run(
      `[...${card}.querySelectorAll("button")].find((button) => button.textContent.includes("Permanently Delete")).click();
       return true;`,
    );
    await shell.waitFor(
      `return document.querySelector("[role=dialog]")?.textContent.includes("Resources permanently removed") && document.querySelector("[role=dialog] input[type=checkbox]") !== null;`,
      {
        message: "the deletion preview",
      },
    );
    await shell.run(
      `const dialog = document.querySelector("[role=dialog]");
       const field = dialog.querySelector("input:not([type=checkbox])");
       // Set the value the way typing does, so the page's own state follows.
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, args[0]);
       field.dispatchEvent(new Event("input", { bubbles: true }));
       return true;`,
      LOCAL_CUSTOMER,
    );
    await shell.waitFor(
      `const button = [...document.querySelectorAll("[role=dialog] button")].find((b) => b.textContent === "Permanently Delete Customer");
       if (!button || button.disabled) return false;
       button.click();
       return true;`,
      { message: "the enabled delete button" },
    );
    await shell.waitFor(`return document.querySelector("[role=dialog]") === null;`, {
      message: "the dialog to close after the deletion",
    });

    const deletions = (await receivedRequests("/console/customers/3")).filter((request) => request.method === "DELETE");
    assert.equal(deletions.length, 1);
    assert.deepEqual(deletions[0].body, { confirmation_name: LOCAL_CUSTOMER, skip_backup: false });
    const signIn = await fetch(`${API_BASE_URL}/auth/login`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email: "owner@localtest.test", password: DEMO_OWNER.password }),
    });
    assert.equal(signIn.status, 401, "the customer's users are gone");
  });
});
