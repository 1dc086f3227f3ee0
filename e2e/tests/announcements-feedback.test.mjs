// Announcements and improvements as users meet them: the owner reads, marks,
// dismisses and pages announcements, opens the history and comes back, turns
// optional announcements off and follows the review link; a crew member clears
// the unread dot from the account menu's popover and sends improvements, one
// refused and kept; an administrator completes and archives with undo,
// restores, deletes after the question, copies for an AI assistant, and sees a
// refused archive explained.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_MEMBER, DEMO_OWNER, apiSignIn, callApi, injectFault, receivedRequests } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };

async function testRoute(path, body) {
  const response = await fetch(`${API_BASE_URL}/__test__${path}`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  assert.equal(response.status, 200, path);
}

describe("announcements and improvements in a browser", () => {
  const browser = usePage({ permissions: ["clipboard-read", "clipboard-write"] });
  let page;
  beforeEach(() => ({ page } = browser));

  it("reads, marks, dismisses and pages announcements, visits the history and turns optional ones off", async () => {
    const token = await browser.open("/app/announcements", DEMO_OWNER);
    await page.getByRole("heading", { name: "Announcements", level: 1 }).waitFor();
    const cards = page.getByRole("article");
    await page.getByRole("button", { name: "Next" }).waitFor();
    assert.equal(await cards.count(), 100);

    const review = page.getByRole("article", { name: "How is VELMORA working for you?" });
    await review.getByText("optional ·").waitFor();
    await review.getByText(/· Unread$/).waitFor();
    await review.getByRole("button", { name: "Mark as Read" }).click();
    await review.getByText(/· Read$/).waitFor();
    assert.equal(await review.getByRole("button", { name: "Mark as Read" }).count(), 0);

    const [first] = (await callApi("GET", "/announcements?history=false&offset=0", token)).json.filter(
      (entry) => entry.read_at === null,
    );
    await page.getByRole("article", { name: first.title }).getByRole("button", { name: "Dismiss" }).click();
    await page.getByRole("article", { name: first.title }).waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Next" }).click();
    await page.getByRole("button", { name: "Previous" }).waitFor();
    await eventually(
      () => cards.count(),
      (count) => count > 0 && count < 100,
      { message: "the second page" },
    );
    assert.equal(await page.getByRole("button", { name: "Next" }).count(), 0);

    await page.getByRole("button", { name: "History" }).click();
    await page.getByRole("heading", { name: "Announcement History" }).waitFor();
    await page
      .getByRole("article", { name: first.title })
      .getByText(/· Dismissed$/)
      .waitFor();
    assert.equal(await page.getByRole("checkbox", { name: "Receive optional announcements" }).count(), 0);
    await page.getByRole("button", { name: "Back" }).click();
    await page.getByRole("heading", { name: "Announcements", level: 1 }).waitFor();
    await page.getByRole("article", { name: "How is VELMORA working for you?" }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Previous" }).count(), 0, "back on the first page");

    const optional = page.getByRole("checkbox", { name: "Receive optional announcements" });
    assert.equal(await optional.isChecked(), true);
    await optional.click();
    await eventually(
      () => callApi("GET", "/announcements/preferences", token),
      ({ json }) => json.optional_announcements === false,
      {
        message: "the choice stored",
      },
    );
    await eventually(
      () => optional.isChecked(),
      (checked) => checked === false,
      { message: "the box shows the stored choice" },
    );

    await page
      .getByRole("article", { name: "How is VELMORA working for you?" })
      .getByRole("button", { name: "Leave a Review in Settings" })
      .click();
    await page.waitForURL((url) => url.pathname === "/app/settings" && url.hash === "#leave-a-review");
  });

  it("clears the unread dot from the account menu's popover", async () => {
    await testRoute("/announcements/read-all", { email: DEMO_MEMBER.email });
    await testRoute("/announcements/send", {
      title: "Crew safety week",
      body: "Stretch before lifting.\nWear gloves.",
      category: "security",
      target: "customers",
      customer_ids: [1],
    });
    const token = await browser.open("/app", DEMO_MEMBER);
    await page.getByRole("button", { name: "Account menu, unread announcements" }).click();
    await page.getByRole("img", { name: "Unread announcements" }).waitFor();
    await page.getByRole("button", { name: /^Announcements/ }).click();
    const popover = page.getByRole("dialog", { name: "Announcements" });
    const notice = popover.getByRole("article", { name: "Crew safety week" });
    await notice.getByText("Wear gloves.").waitFor();
    await notice.getByRole("button", { name: "Mark as Read" }).click();
    await page.getByRole("button", { name: "Account menu", exact: true }).waitFor();

    await popover.getByText("Notification preferences").click();
    await popover.getByRole("checkbox", { name: "Receive optional announcements" }).click();
    await eventually(
      () => callApi("GET", "/announcements/preferences", token),
      ({ json }) => json.optional_announcements === false,
      {
        message: "the popover's choice stored",
      },
    );
    await popover.getByRole("button", { name: "Close announcements" }).click();
    await popover.waitFor({ state: "detached" });
  });

  it("lets an employee send an improvement, keeping the draft when the service refuses, and nothing more", async () => {
    const token = await browser.open("/app/feedback", DEMO_MEMBER);
    await page.getByRole("heading", { name: "Quick Capture" }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Archived" }).count(), 0);
    assert.equal((await callApi("GET", "/feedback", token)).status, 403);

    await page.getByRole("textbox", { name: "Title" }).fill("Offline time clock");
    await page.getByRole("textbox", { name: "Details" }).fill("No signal on the ridge.\nPunches should wait.");
    await page.getByRole("combobox", { name: "Type" }).selectOption("bug");
    await injectFault({
      path: "/feedback/submit",
      method: "POST",
      mode: "respond",
      status: 503,
      body: { detail: "Feedback is paused for maintenance." },
    });
    await page.getByRole("button", { name: "Submit" }).click();
    await page.getByRole("alert").getByText("Feedback is paused for maintenance.").waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Title" }).inputValue(), "Offline time clock");
    assert.equal(
      await page.getByRole("textbox", { name: "Details" }).inputValue(),
      "No signal on the ridge.\nPunches should wait.",
    );

    await page.getByRole("button", { name: "Submit" }).click();
    await page.getByRole("status").getByText("Thank you! Your improvement has been submitted.").waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Title" }).inputValue(), "");
    assert.equal(await page.getByRole("combobox", { name: "Type" }).inputValue(), "feature");
    const admin = await apiSignIn(ADMIN);
    const sent = (await callApi("GET", "/feedback", admin)).json.find((entry) => entry.title === "Offline time clock");
    assert.deepEqual([sent.feedback_type, sent.description], ["bug", "No signal on the ridge.\nPunches should wait."]);
  });

  it("lets an administrator complete, archive, restore, delete and copy improvements", async () => {
    const token = await browser.open("/app/feedback", ADMIN);
    const stored = async (title) =>
      (await callApi("GET", "/feedback?include_archived=true", token)).json.find((entry) => entry.title === title);
    const card = (title) => page.getByRole("article", { name: title, exact: true });
    await card("Faster invoice search").waitFor();
    await page.getByRole("group", { name: "Complete: 1" }).waitFor();

    await card("Faster invoice search").getByRole("button", { name: "Edit feedback" }).click();
    const editor = page.getByRole("article", { name: "Editing Faster invoice search" });
    await editor.getByRole("combobox", { name: "Status" }).selectOption("complete");
    await editor.getByRole("button", { name: "Save feedback" }).click();
    await page.getByText("Improvement completed.").waitFor();
    await page.getByRole("group", { name: "Complete: 2" }).waitFor();
    await page.getByRole("button", { name: "Undo" }).click();
    await eventually(
      () => stored("Faster invoice search"),
      (entry) => entry.status === "new" && entry.completed_at === null,
      { message: "completion undone" },
    );
    await page.getByRole("group", { name: "Complete: 1" }).waitFor();

    await card("Calendar week starts on Sunday").getByRole("button", { name: "Archive feedback" }).click();
    await card("Calendar week starts on Sunday").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Undo" }).click();
    await card("Calendar week starts on Sunday").waitFor();
    assert.equal((await stored("Calendar week starts on Sunday")).archived_at, null);

    await page.getByRole("textbox", { name: "Title" }).fill("Kept while the archive fails");
    await injectFault({
      path: "/feedback/:id",
      method: "DELETE",
      mode: "respond",
      status: 503,
      body: { detail: "Archiving is paused." },
    });
    await card("Calendar week starts on Sunday").getByRole("button", { name: "Archive feedback" }).click();
    await page.getByRole("alert").getByText("Archiving is paused.").waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Title" }).inputValue(), "Kept while the archive fails");

    await page.getByRole("button", { name: "Archived" }).click();
    await card("Equipment photos in reports").getByRole("button", { name: "Restore" }).click();
    await page.getByRole("button", { name: "Active", pressed: true }).waitFor();
    await card("Equipment photos in reports").waitFor();

    await page.getByRole("button", { name: "Archived" }).click();
    const doomed = await stored("Rename command center lists");
    await card("Rename command center lists").getByRole("button", { name: "Delete" }).click();
    const question = page.getByRole("dialog");
    await question.getByText('Permanently delete "Rename command center lists"? This cannot be undone.').waitFor();
    await question.getByRole("button", { name: "Cancel" }).click();
    await question.waitFor({ state: "detached" });
    assert.deepEqual(await receivedRequests(`/feedback/${doomed.id}/permanent`), []);
    await card("Rename command center lists").getByRole("button", { name: "Delete" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
    await page.getByText("No archived improvements yet").waitFor();
    assert.equal(await stored("Rename command center lists"), undefined);

    await page.getByRole("button", { name: "Active" }).click();
    await card("Faster invoice search").waitFor();
    await page.getByRole("button", { name: "Selection Mode" }).click();
    await page.getByRole("checkbox", { name: "Select Faster invoice search" }).check();
    await page.getByRole("button", { name: "Copy", exact: true }).click();
    await page.getByRole("button", { name: "Copy for AI" }).click();
    const copied = await eventually(
      () => page.evaluate(() => navigator.clipboard.readText()),
      (text) => text.startsWith("VELMORA Improvement"),
      {
        message: "the AI block on the clipboard",
      },
    );
    assert.equal(
      copied,
      "VELMORA Improvement\n\nTitle:\nFaster invoice search\n\nModule:\nProjects\n\nPriority:\nHigh\n\nDescription:\nSearching invoices by customer name takes too long.\nA filter by amount would help too.",
    );
  });
});
