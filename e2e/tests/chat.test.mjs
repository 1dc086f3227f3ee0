// Two people of Summit Roofing talking in a browser each: General and a direct
// message arrive within a poll, older pages load, a send whose answer is lost
// keeps its draft and its retry stores one message, and polling comes back by
// itself after its requests failed; with notifications on, a toast opens the conversation.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_MEMBER, DEMO_OWNER, apiSignIn, clearFaults, injectFault } from "../support/service.mjs";

// One poll (5 s) plus the time a heavily loaded machine needs to answer and draw it.
const WITHIN_A_POLL = { timeout: 20_000 };

async function messagesOf(query, account = DEMO_OWNER) {
  const token = await apiSignIn(account);
  const response = await fetch(`${API_BASE_URL}/chat/messages?${query}`, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal(response.status, 200);
  return response.json();
}

describe("business chat in a browser", () => {
  // The owner's browser is the suite's; the crew member's is a second one beside it.
  const owner = usePage({ fresh: "file", signIn: DEMO_OWNER });
  let crew;
  before(async () => {
    crew = await owner.openBrowser(DEMO_MEMBER);
    await Promise.all([owner.page.goto("/app/chat"), crew.page.goto("/app/chat")]);
  });

  const thread = (page, name) => page.getByRole("region", { name });
  const composer = (page) => page.getByRole("textbox", { name: "Message" });

  it("carries a General message from one person to the other within a poll, and pages back", async () => {
    const general = thread(owner.page, "General");
    await general.getByText(/\(#10000\)$/).waitFor();
    await composer(owner.page).fill("Ridge vent <b>delivered</b>\nto the Miller job");
    await composer(owner.page).press("Enter");
    await thread(crew.page, "General").getByText("Ridge vent <b>delivered</b>").waitFor(WITHIN_A_POLL);
    assert.equal(await composer(owner.page).inputValue(), "");

    await crew.page.getByRole("button", { name: "Older Messages" }).click();
    await thread(crew.page, "General")
      .getByText(/\(#9900\)$/)
      .waitFor();
    await crew.page.getByRole("button", { name: "Latest Messages" }).click();
    await thread(crew.page, "General").getByText("to the Miller job", { exact: false }).waitFor();
  });

  it("carries a direct message to its one recipient", async () => {
    await crew.page.getByRole("navigation", { name: "Conversations" }).getByRole("button", { name: "Dana Demo" }).click();
    const direct = thread(crew.page, "Dana Demo");
    await direct.getByText("Which colour?", { exact: false }).waitFor();
    await composer(crew.page).fill("Bronze, please.");
    await crew.page.getByRole("button", { name: "Send Message" }).click();

    await owner.page.getByRole("navigation", { name: "Conversations" }).getByRole("button", { name: "Casey Crew" }).click();
    await thread(owner.page, "Casey Crew").getByText("Bronze, please.").waitFor(WITHIN_A_POLL);
    assert.equal(
      (await messagesOf("business_id=2", DEMO_OWNER)).some((message) => message.body === "Bronze, please."),
      false,
      "not in General",
    );
  });

  it("keeps a draft whose send answer was lost, and its retry stores one message", async () => {
    await injectFault({ path: "/chat/messages", method: "POST", mode: "drop" });
    await composer(crew.page).fill("Running late, 10 minutes");
    await crew.page.getByRole("button", { name: "Send Message" }).click();
    await crew.page.getByText("Your message is still here. Reconnect to Wi-Fi and retry.", { exact: false }).waitFor();
    assert.equal(await composer(crew.page).inputValue(), "Running late, 10 minutes");

    await crew.page.getByRole("button", { name: "Send Message" }).click();
    await thread(crew.page, "Dana Demo").getByText("Running late, 10 minutes").waitFor();
    const stored = (await messagesOf("business_id=2&peer_id=4")).filter((message) => message.body === "Running late, 10 minutes");
    assert.equal(stored.length, 1);
  });

  it("resumes polling by itself after its requests failed, with the draft and nothing twice", async () => {
    await composer(crew.page).fill("draft kept through the outage");
    // Chat's own requests fail; a whole-service outage, under which the page stays beneath the
    // reconnect notice, is the outage file's.
    await injectFault({ path: "/chat/*", mode: "respond", status: 503, times: 0 });
    await thread(crew.page, "Dana Demo")
      .getByText("Unable to refresh chat. Check your internet connection.")
      .waitFor(WITHIN_A_POLL);
    await clearFaults();
    const token = await apiSignIn(DEMO_OWNER);
    const sent = await fetch(`${API_BASE_URL}/chat/messages?business_id=2&peer_id=4`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
      body: JSON.stringify({ body: "Back online?", request_key: crypto.randomUUID(), recipient_id: 4 }),
    });
    assert.equal(sent.status, 204);
    await thread(crew.page, "Dana Demo").getByText("Back online?").waitFor(WITHIN_A_POLL);
    assert.equal(await thread(crew.page, "Dana Demo").getByText("Unable to refresh chat.", { exact: false }).count(), 0);
    assert.equal(await composer(crew.page).inputValue(), "draft kept through the outage");
    assert.equal(await thread(crew.page, "Dana Demo").getByText("Running late, 10 minutes").count(), 1);
  });

  it("with notifications on, a toast of a new direct message opens its conversation", async () => {
    await composer(crew.page).fill("");
    await crew.page.getByRole("navigation", { name: "Conversations" }).getByRole("button", { name: "General" }).click();
    await thread(crew.page, "General").waitFor();
    await crew.context.grantPermissions(["notifications"]);
    await crew.page.getByRole("button", { name: "Enable Notifications" }).click();
    await crew.page.getByText("Desktop notifications enabled while VELMORA is running").waitFor();
    // The first pass shows the last minutes' news; put it away.
    await crew.page.getByRole("button", { name: "Dismiss notification" }).click();

    const token = await apiSignIn(DEMO_OWNER);
    const sent = await fetch(`${API_BASE_URL}/chat/messages?business_id=2&peer_id=4`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
      body: JSON.stringify({ body: "Call me when you land", request_key: crypto.randomUUID(), recipient_id: 4 }),
    });
    assert.equal(sent.status, 204);
    const feed = await fetch(`${API_BASE_URL}/chat/notifications?business_id=2`, {
      headers: { Authorization: `Bearer ${await apiSignIn(DEMO_MEMBER)}` },
    });
    const newest = (await feed.json()).items.at(-1).url;
    // The poller asks every 15 s.
    await crew.page.getByRole("button", { name: "New Chat message · Open" }).click({ timeout: 25_000 });
    await thread(crew.page, "Dana Demo").getByText("Call me when you land").waitFor();
    assert.equal(new URL(crew.page.url()).pathname + new URL(crew.page.url()).search, newest);
  });
});
