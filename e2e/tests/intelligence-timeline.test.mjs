// The intelligence and completed-history pages as an owner uses them: a search
// that leads to a project, sections collapsed across a reload, chosen facts
// copied; the history filtered, older pages loaded and a note added and read
// back; a failing or unreachable service met with the page's texts and the
// typed note kept; a crew member without either area kept out by the page and
// by the stand-in.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_MEMBER, apiSignIn, callApi, injectFault } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

describe("intelligence and completed history in a browser", () => {
  const browser = usePage({ permissions: ["clipboard-read", "clipboard-write"] });
  let page;
  beforeEach(() => ({ page } = browser));

  const open = (path, account) => browser.open(path, account);

  const section = (name) => page.getByRole("region", { name, exact: true });
  const sectionHeader = (name) => section(name).getByRole("button", { name: new RegExp(`^${name}`) });
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const copy = async (action) => {
    await page.getByRole("button", { name: "Copy", exact: true }).click();
    await page.getByRole("button", { name: action }).click();
  };

  it("searches, keeps collapsed sections across a reload and copies chosen facts", async () => {
    await open("/app/intelligence");
    await page.getByRole("heading", { name: "Velmora Intelligence", level: 1 }).waitFor();
    await sectionHeader("Business Health").waitFor();

    // Collapse two sections; a reload keeps them collapsed.
    await sectionHeader("Business Health").click();
    await sectionHeader("Upcoming Risks").click();
    await page.reload();
    await eventually(
      () => sectionHeader("Business Health").getAttribute("aria-expanded"),
      (value) => value === "false",
      { message: "still collapsed" },
    );
    assert.equal(await sectionHeader("Upcoming Risks").getAttribute("aria-expanded"), "false");
    assert.equal(await sectionHeader("Project Intelligence").getAttribute("aria-expanded"), "true");

    // Two chosen items, copied as lines; with nothing chosen the checklist holds every fact, collapsed ones too.
    await page.getByRole("button", { name: "Selection Mode" }).click();
    const boxes = section("Project Intelligence").getByRole("checkbox");
    await boxes.nth(0).check();
    await boxes.nth(1).check();
    await page.getByText("2 selected").waitFor();
    await copy("Copy Selected");
    const chosen = await eventually(
      clipboard,
      (text) => text.split("\n").length === 2 && text.startsWith("Project Intelligence: "),
      { message: "two lines copied" },
    );
    await page.getByRole("button", { name: "Clear", exact: true }).click();
    await copy("Copy for AI");
    const all = await eventually(
      clipboard,
      (text) => text.startsWith("Velmora Intelligence\n\n☐ Business Health: Active Projects - "),
      { message: "every fact for AI" },
    );
    for (const line of chosen.split("\n")) assert.ok(all.includes(`☐ ${line}`), line);
    assert.ok(all.includes("☐ Upcoming Risks: "), "a collapsed section's facts are copied too");

    // A search after the pause leads to a project.
    const searched = page.waitForResponse((response) => response.url().includes("/intelligence/search?q=maple+street"));
    await page.getByRole("searchbox", { name: "Search Intelligence" }).fill("  maple street ");
    await searched;
    const projects = page.getByRole("region", { name: "Projects", exact: true });
    await projects
      .getByRole("button", { name: /Maple Street Kitchen/ })
      .first()
      .click();
    await page.waitForURL(/\/app\/projects$/);
  });

  it("filters the history, loads older pages and adds a note that shows under Today", async () => {
    await open("/app/timeline");
    await page.getByRole("heading", { name: "Completed History", level: 1 }).waitFor();
    const matching = () => page.getByText("Matching events").locator("strong").textContent();
    const total = Number(await eventually(matching, (text) => Number(text) > 100, { message: "the seeded history's total" }));

    const older = page.waitForResponse((response) => response.url().includes("/timeline/page?limit=50&offset=50"));
    await page.getByRole("button", { name: "Load older history" }).click();
    await older;
    await page.getByRole("button", { name: "Load older history" }).waitFor();
    assert.equal(Number(await matching()), total);

    // A note on business 2, written on two lines.
    const form = page.getByRole("form", { name: "Add a historical note" });
    await form.getByRole("textbox", { name: "Note related object ID" }).fill(" 2 ");
    await form.getByRole("textbox", { name: "Historical note" }).fill("  Owner walkthrough done.\nGate code changed.  ");
    await form.getByRole("button", { name: "Add note" }).click();
    const card = page.getByRole("region", { name: "Today" }).getByRole("article").filter({ hasText: "Owner walkthrough done." });
    await card.waitFor();
    assert.equal(await card.locator("p.whitespace-pre-line").textContent(), "Owner walkthrough done.\nGate code changed.");
    await card.getByText("Manual note").waitFor();
    await card.getByText("Business #2").waitFor();
    assert.equal(await form.getByRole("textbox", { name: "Historical note" }).inputValue(), "");

    // Narrowed to notes on business 2: only the new one; "All objects" empties and disables the id.
    await page.getByRole("combobox", { name: "Timeline category" }).selectOption("notes");
    await page.getByRole("combobox", { name: "Related object type", exact: true }).selectOption("business");
    const narrowed = page.waitForResponse((response) =>
      response.url().includes("/timeline/page?object_type=business&object_id=2&category=notes&limit=50&offset=0"),
    );
    await page.getByRole("textbox", { name: "Related object ID", exact: true }).fill("2");
    await narrowed;
    await eventually(matching, (text) => text === "1", { message: "one matching note" });
    await page.getByRole("combobox", { name: "Related object type", exact: true }).selectOption("all");
    assert.equal(await page.getByRole("textbox", { name: "Related object ID", exact: true }).inputValue(), "");
    assert.ok(await page.getByRole("textbox", { name: "Related object ID", exact: true }).isDisabled());
  });

  it("shows the pages' texts when the service fails or cannot be reached, keeping the typed note", async () => {
    await injectFault({
      path: "/intelligence",
      mode: "respond",
      status: 503,
      body: { detail: "Facts are being recomputed." },
      times: 0,
    });
    await open("/app/intelligence");
    await page.getByText("Intelligence could not load.").waitFor();
    await page.getByText("Facts are being recomputed.").waitFor();
    await injectFault({ path: "/intelligence/search", mode: "disconnect", times: 0 });
    await page.getByRole("searchbox", { name: "Search Intelligence" }).fill("roof");
    await page.getByText("Intelligence search is unavailable.").waitFor();

    await page.goto("/app/timeline");
    await page.getByRole("heading", { name: "Completed History", level: 1 }).waitFor();
    const form = page.getByRole("form", { name: "Add a historical note" });
    await form.getByRole("textbox", { name: "Note related object ID" }).fill("2");
    await form.getByRole("textbox", { name: "Historical note" }).fill("Kept through failures");
    await injectFault({
      path: "/timeline/notes",
      mode: "respond",
      status: 500,
      body: { detail: "Notes are resting." },
      times: 1,
    });
    await form.getByRole("button", { name: "Add note" }).click();
    await form.getByRole("alert").filter({ hasText: "Notes are resting." }).waitFor();
    await injectFault({ path: "/timeline/notes", mode: "disconnect", times: 1 });
    await form.getByRole("button", { name: "Add note" }).click();
    await form.getByRole("alert").filter({ hasText: "Unable to connect to VELMORA." }).waitFor();
    assert.equal(await form.getByRole("textbox", { name: "Historical note" }).inputValue(), "Kept through failures");
    assert.equal(await form.getByRole("textbox", { name: "Note related object ID" }).inputValue(), "2");
  });

  it("keeps a crew member without the areas out, in the page and in the stand-in", async () => {
    await open("/app/intelligence", DEMO_MEMBER);
    await page.getByText("Your Owner has not granted access to this area.").waitFor();
    await page.goto("/app/timeline");
    await page.getByText("Your Owner has not granted access to this area.").waitFor();
    assert.equal(await page.getByRole("heading", { name: "Completed History" }).count(), 0);
    const token = await apiSignIn(DEMO_MEMBER);
    for (const [method, path, body, detail] of [
      ["GET", "/intelligence", undefined, "Your Owner has not granted access to intelligence."],
      ["GET", "/timeline/page", undefined, "Your Owner has not granted access to the timeline."],
      [
        "POST",
        "/timeline/notes",
        { object_type: "business", object_id: 2, note: "Crew note" },
        "Your Owner has not granted access to the timeline.",
      ],
    ]) {
      const answer = await callApi(method, path, token, body);
      assert.deepEqual([answer.status, answer.json], [403, { detail }], `${method} ${path}`);
    }
  });
});
