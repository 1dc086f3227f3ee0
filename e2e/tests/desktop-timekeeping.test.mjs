// The time clock in the real executable under Xvfb: the main window grants its
// own page the web view's geolocation, so a punch reaches the stand-in with
// the position the shell could give, or, without a location service on this
// machine, with the reason it had none; never refused as "denied".
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_MEMBER, receivedRequests } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

// Chooses an option of the native select with the given accessible name, as a change by the user would.
const choose = (label, index) => `
  const select = document.querySelector('select[aria-label=${JSON.stringify(label)}]') ??
    [...document.querySelectorAll("label")].find((l) => l.textContent.startsWith(${JSON.stringify(label)}))?.querySelector("select");
  if (!select || select.options.length <= ${index}) return false;
  Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, select.options[${index}].value);
  select.dispatchEvent(new Event("change", { bubbles: true }));
  return true;`;

describeDesktop("time clock in the desktop shell", () => {
  const desktop = useDesktopShell("timekeeping", { account: DEMO_MEMBER, path: "/app/time-clock" });
  let shell;
  before(async () => {
    ({ shell } = desktop);
    try {
      await shell.waitFor(`return document.body.textContent.includes("Clocked out");`, {
        message: "the time clock",
        timeoutMs: 30000,
      });
    } catch (error) {
      console.log(await shell.run(`return location.href + " :: " + document.body.innerText.slice(0, 1500);`));
      throw error;
    }
  });

  it("sends a punch with the location fields the shell could give", async () => {
    // The job sites open as a list drawing the options in view: the first site is clicked as a user would.
    const sites = `document.querySelector('[role=combobox][aria-label="Job Site"]')`;
    const firstSite = `document.querySelector('[role=listbox][aria-label="Job Site"]')?.querySelectorAll("[role=option]")[1]`;
    await shell.waitFor(`return Boolean(${sites});`, { message: "the job sites" });
    await shell.click(sites);
    await shell.waitFor(`return Boolean(${firstSite});`, { message: "a job site" });
    const site = await shell.run(`return ${firstSite}.textContent;`);
    await shell.click(firstSite);
    await shell.waitFor(`return ${sites}.textContent === ${JSON.stringify(site)} && !${firstSite};`, {
      message: "the chosen job site shown and its list closed",
    });
    await shell.waitFor(choose("Workers’ Comp class code", 1), { message: "a class code", timeoutMs: 20000 });
    const punch = `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "CLOCK IN")`;
    await shell.waitFor(`return ${punch}?.disabled === false;`, { message: "the enabled CLOCK IN button" });
    await shell.click(punch);
    await shell.waitFor(
      `return document.querySelector("[role=status]")?.textContent.startsWith("Clock in recorded.") === true;`,
      {
        message: "the recorded punch",
        timeoutMs: 30000,
      },
    );
    const [request] = await eventually(
      () => receivedRequests("/timekeeping/clock-in"),
      (list) => list.length === 1,
      { message: "the punch at the stand-in" },
    );
    const { body } = request;
    assert.deepEqual(Object.keys(body).slice(0, 2), ["project_id", "location"]);
    if (body.location === null) {
      assert.ok(
        ["unavailable", "timeout"].includes(body.location_error),
        `the shell gave its page the permission (${body.location_error})`,
      );
    } else {
      assert.equal(typeof body.location.latitude, "number");
      assert.ok(!("location_error" in body));
    }
  });
});
