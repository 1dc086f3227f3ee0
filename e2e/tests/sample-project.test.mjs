// A signed-in user explores the sample project: one change of plan moves the
// downstream dates, a reset brings them back, and the page asks nothing of the service.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER } from "../support/service.mjs";

describe("sample project", () => {
  const browser = usePage({ fresh: "file", signIn: DEMO_OWNER });

  it("moves the schedule on a change of plan and exits to the application", async () => {
    const { page } = browser;
    await page.goto("/app/sample");
    await page.getByRole("heading", { name: "See how VELMORA turns project tasks into a working schedule." }).waitFor();
    assert.equal(await page.title(), "Sample Workspace | VELMORA");
    const finishOf = (task) =>
      page
        .getByRole("row", { name: new RegExp(task) })
        .getByRole("cell")
        .nth(3)
        .textContent();
    assert.equal(await finishOf("Handoff and launch"), "Fri, Sep 11");

    const requests = [];
    page.on("request", (request) => {
      if (new URL(request.url()).pathname.startsWith("/api/v1/") && !request.url().includes("/auth/me"))
        requests.push(request.url());
    });
    await page.getByRole("button", { name: "Add 8 hours to core work" }).click();
    assert.equal(await finishOf("Handoff and launch"), "Mon, Sep 14");
    await page.getByText("28 hours").waitFor();
    await page.getByRole("button", { name: "Reset sample" }).click();
    assert.equal(await finishOf("Handoff and launch"), "Fri, Sep 11");
    assert.deepEqual(
      requests.filter((url) => url.includes("sample")),
      [],
    );

    await page.getByRole("button", { name: "Exit sample" }).click();
    await page.waitForURL((url) => url.pathname === "/app");
  });
});
