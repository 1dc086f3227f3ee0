// The maintenance notice in a browser whose clock is hours off from a service
// whose clock is days ahead: it counts down by the service's clock, shows on public and signed-in pages, and a dismissed
// announcement stays hidden in the tab until its schedule changes.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, setServiceClock } from "../support/service.mjs";

const SKEW_MS = -5 * 60 * 60 * 1000;
const SERVICE_AHEAD_MS = 3 * 24 * 60 * 60 * 1000;

async function scheduleMaintenance(body) {
  const response = await fetch(`${API_BASE_URL}/__test__/maintenance`, {
    method: "PUT",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  assert.equal(response.status, 200);
  return (await response.json()).announcement;
}

/** Moves the page's wall clock; the monotonic clock is left alone, as on a real device. */
function skewDeviceClock(context, offset) {
  return context.addInitScript((skew) => {
    const RealDate = Date;
    class SkewedDate extends RealDate {
      constructor(...args) {
        if (args.length === 0) super(RealDate.now() + skew);
        else super(.../** @type {ConstructorParameters<DateConstructor>} */ (args));
      }
      static now() {
        return RealDate.now() + skew;
      }
    }
    // Unlike Date, the class cannot be called without `new`: the interface never calls it so.
    window.Date = /** @type {DateConstructor} */ (SkewedDate);
  }, offset);
}

describe("maintenance notice in a browser", () => {
  const browser = usePage();
  before(() => skewDeviceClock(browser.context, SKEW_MS));

  const notice = (page) => page.getByRole("complementary", { name: "Scheduled maintenance" });

  it("counts down by the service's clock on a public page and inside the application, and stays dismissed per revision", async () => {
    const { page } = browser;
    const skewedNow = await (async () => {
      await page.goto("/login");
      return page.evaluate(() => Date.now());
    })();
    assert.ok(Math.abs(skewedNow - (Date.now() + SKEW_MS)) < 60_000, "the page's clock is five hours behind");
    await setServiceClock(new Date(Date.now() + SERVICE_AHEAD_MS).toISOString());

    await scheduleMaintenance({ starts_in_ms: 10 * 60_000 - 20_000, duration_ms: 30 * 60_000 });
    await page.goto("/login");
    await notice(page).waitFor();
    assert.equal(
      (await notice(page).getByRole("status").textContent()).trim(),
      "Scheduled maintenance begins in 10 minutes. Please save your work and close VELMORA.",
    );
    assert.match(await notice(page).locator("p").textContent(), /^Scheduled start: .+\.$/);

    await browser.signIn();
    await page.goto("/app");
    await page.waitForURL((url) => url.pathname.startsWith("/app"));
    await notice(page).waitFor();

    await page.getByRole("button", { name: "Dismiss maintenance warning" }).click();
    await notice(page).waitFor({ state: "detached" });
    await page.reload();
    await page.waitForLoadState("networkidle");
    assert.equal(await notice(page).count(), 0, "the dismissed revision stays hidden after a reload");

    const changed = await scheduleMaintenance({ starts_in_ms: 30_000, duration_ms: 30 * 60_000 });
    assert.equal(changed.revision, 2);
    await page.reload();
    await notice(page).waitFor();
    assert.equal(
      (await notice(page).getByRole("status").textContent()).trim(),
      "Scheduled maintenance begins in 1 minute. Please save your work and close VELMORA.",
    );
  });

  it("shows nothing when no maintenance is announced", async () => {
    const { page } = browser;
    await page.goto("/login");
    await page.waitForLoadState("networkidle");
    assert.equal(await notice(page).count(), 0);
  });
});
