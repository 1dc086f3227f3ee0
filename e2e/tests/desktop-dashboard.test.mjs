// The Overview in the real executable under Xvfb: after sign-in the cards are
// placed in columns without overlapping.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER } from "../support/service.mjs";

describeDesktop("overview in the desktop shell", () => {
  const desktop = useDesktopShell("dashboard");
  let shell;
  before(() => ({ shell } = desktop));

  it("shows the cards placed without overlap after sign-in", async () => {
    await shell.signIn(DEMO_OWNER);
    // Placed: every card positioned by the grid, the grid as tall as its cards.
    await shell.waitFor(
      `const cards = [...document.querySelectorAll("[data-dashboard-grid] > [data-dashboard-widget-id]")];
       return cards.length === 10 && cards.every((card) => card.style.position === "absolute");`,
      { message: "the ten placed widget cards", timeoutMs: 30000 },
    );
    // The cards grow as their figures arrive and are placed again in the next frame: wait for a placement
    // without overlap (a lasting overlap fails here).
    const boxes = await shell.waitFor(
      `const boxes = [...document.querySelectorAll("[data-dashboard-grid] > [data-dashboard-widget-id]")].map((card) => {
         const box = card.getBoundingClientRect();
         return { id: card.dataset.dashboardWidgetId, left: box.left, top: box.top, right: box.right, bottom: box.bottom };
       });
       const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
       return boxes.every((a, i) => boxes.every((b, j) => j <= i || !overlap(a, b))) ? boxes : null;`,
      { message: "the cards placed without overlap", timeoutMs: 20000 },
    );
    assert.equal(boxes[0].id, "project-summary");
    for (const box of boxes) assert.ok(box.right > box.left && box.bottom > box.top, `${box.id} has a size`);
    assert.ok(new Set(boxes.map((box) => Math.round(box.left))).size > 1, "the window is wide enough for more than one column");
  });
});
