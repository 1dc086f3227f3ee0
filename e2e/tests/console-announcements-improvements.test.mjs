// The operator console's announcements and improvements inbox in a browser,
// against the stand-in: an announcement to one customer, refused once and sent
// again unchanged, reaches its users' inboxes and its delivery counts follow
// their reads; an employee's improvement reaches the inbox, its new status
// shows on the customer's feedback page and deleting it lowers the customer's
// open count; members are refused.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_MEMBER, DEMO_OWNER, apiSignIn, callApi, injectFault, receivedRequests } from "../support/service.mjs";

const PASSWORD = DEMO_OWNER.password;
const OPERATOR = { email: "operator@velmora.test", password: PASSWORD };
const ADMIN = { email: "avery.admin@velmora.test", password: PASSWORD };
const LOCAL_CREW = { email: "crew1@localtest.test", password: PASSWORD };
const LOCAL_CUSTOMER = "Local Test Renovations";
const DEMO_CUSTOMER = "Dana Demo Contracting";
// The history and the delivery details are read again every 15 s.
const POLL_WAIT = { timeout: 40_000 };

describe("operator console: announcements and improvements", () => {
  const browser = usePage();

  async function open(path, account) {
    const page = await browser.openTab(account);
    await page.goto(path);
    return page;
  }

  it("sends an announcement to one customer after review, unchanged after a refusal, and follows its delivery", async () => {
    const operator = await open("/console/announcements", OPERATOR);
    await operator.getByRole("checkbox", { name: `${LOCAL_CUSTOMER} · owner@localtest.test` }).check();
    await operator.getByRole("combobox", { name: "Notice type" }).selectOption("account");
    await operator.getByRole("textbox", { name: "Title" }).fill("Crew badges arrive Monday");
    await operator.getByRole("textbox", { name: "Message" }).fill("Pick them up at the yard.\nBring photo ID.");
    await operator.getByRole("button", { name: "Review announcement" }).click();
    await operator
      .getByText("Ready to send “Crew badges arrive Monday” as a account notice to 1 selected customer(s).", { exact: false })
      .waitFor();

    await injectFault({
      path: "/console/announcements",
      method: "POST",
      mode: "respond",
      status: 503,
      body: { detail: "Announcements are paused." },
    });
    await operator.getByRole("button", { name: "Confirm send" }).click();
    await operator.getByRole("alert").getByText("Announcements are paused.").waitFor();
    assert.equal(await operator.getByRole("textbox", { name: "Title" }).inputValue(), "Crew badges arrive Monday");
    assert.equal(
      await operator.getByRole("textbox", { name: "Message" }).inputValue(),
      "Pick them up at the yard.\nBring photo ID.",
    );
    assert.equal(await operator.getByRole("checkbox", { name: new RegExp(LOCAL_CUSTOMER) }).isChecked(), true);

    await operator.getByRole("button", { name: "Confirm send" }).click();
    await operator.getByText("Announcement saved.").waitFor();
    assert.equal(await operator.getByRole("textbox", { name: "Title" }).inputValue(), "");
    const posts = (await receivedRequests("/console/announcements")).filter((request) => request.method === "POST");
    assert.equal(posts.length, 2);
    assert.equal(posts[1].body.submission_id, posts[0].body.submission_id, "the refused submission was sent again unchanged");

    const card = operator.getByRole("article", { name: "Crew badges arrive Monday" });
    await card.getByText("Recipients: 5 · Delivered: 0 · Read: 0 · Dismissed: 0 · Opted out: 0").waitFor();
    assert.equal(
      await card.getByText("Pick them up at the yard.").evaluate((element) => element.innerText),
      "Pick them up at the yard.\nBring photo ID.",
    );

    // A member of the customer finds it in the inbox and reads it; a member of another customer does not get it.
    const inbox = await open("/app/announcements", LOCAL_CREW);
    const notice = inbox.getByRole("article", { name: "Crew badges arrive Monday" });
    await notice.getByRole("button", { name: "Mark as Read" }).click();
    await notice.getByText(/· Read$/).waitFor();
    const outsider = await apiSignIn(DEMO_MEMBER);
    const elsewhere = (await callApi("GET", "/announcements?history=false&offset=0", outsider)).json;
    assert.ok(!elsewhere.some((entry) => entry.title === "Crew badges arrive Monday"));

    await card.getByText("Recipients: 5 · Delivered: 1 · Read: 1 · Dismissed: 0 · Opted out: 0").waitFor(POLL_WAIT);
    await card.getByRole("button", { name: "Delivery details" }).click();
    await card.getByText(/^Customer 3 · User usr_local_crew · Read$/).waitFor();
    assert.equal(await card.getByText(/ · Pending$/).count(), 4);
  });

  it("moves an employee's improvement on, shows its status to the customer and deletes it, lowering the open count", async () => {
    const employee = await open("/app/feedback", DEMO_MEMBER);
    await employee.getByRole("textbox", { name: "Title" }).fill("Roof pitch calculator");
    await employee.getByRole("textbox", { name: "Details" }).fill("Estimating steep roofs.\nNeeds pitch factors.");
    await employee.getByRole("button", { name: "Submit" }).click();
    await employee.getByRole("status").getByText("Thank you! Your improvement has been submitted.").waitFor();

    const operator = await open("/console/customers", OPERATOR);
    const openCount = operator
      .getByRole("article", { name: DEMO_CUSTOMER })
      .locator("dt", { hasText: "Open improvements" })
      .locator("xpath=following-sibling::dd");
    const before = Number(await openCount.textContent());
    const sections = operator.getByRole("navigation", { name: "Console sections" });
    await sections.getByRole("button", { name: "Improvements Inbox" }).click();
    await operator.getByRole("searchbox", { name: "Search improvements" }).fill("pitch factors");
    const card = operator.getByRole("article", { name: "Roof pitch calculator" });
    await card.getByText(`${DEMO_CUSTOMER} · ${DEMO_MEMBER.email}`).waitFor();
    assert.equal(await operator.getByRole("article").count(), 1);

    const status = card.getByRole("combobox", { name: "Status for Roof pitch calculator" });
    await status.selectOption("in_progress");
    await operator.getByRole("combobox", { name: "Filter status" }).selectOption("in_progress");
    await card.waitFor();
    assert.equal(await status.inputValue(), "in_progress");

    const customerSide = await open("/app/feedback", ADMIN);
    await customerSide
      .getByRole("article", { name: "Roof pitch calculator", exact: true })
      .getByText("In Progress", { exact: true })
      .waitFor();

    await card.getByRole("button", { name: "Delete" }).click();
    const dialog = operator.getByRole("dialog", { name: "Delete Improvement" });
    await dialog.getByRole("button", { name: "Delete “Roof pitch calculator”" }).click();
    await dialog.waitFor({ state: "detached" });
    await operator.getByText("No matching improvements.").waitFor();
    await sections.getByRole("button", { name: "Customers" }).click();
    await openCount.getByText(String(before - 1), { exact: true }).waitFor();
    assert.equal(
      before,
      (await callApi("GET", "/console/customers", await apiSignIn(OPERATOR))).json.find((c) => c.name === DEMO_CUSTOMER)
        .open_improvements + 1,
    );
  });

  it("refuses members: each section shows the refusal and nothing is sent", async () => {
    const owner = await open("/console/announcements", DEMO_OWNER);
    await owner.getByText("Only VELMORA operators can do this.").first().waitFor();
    assert.equal(await owner.getByRole("article").count(), 0);
    assert.equal(await owner.getByRole("button", { name: "Review announcement" }).isDisabled(), true);
    await owner.getByRole("navigation", { name: "Console sections" }).getByRole("button", { name: "Improvements Inbox" }).click();
    await owner.getByText("Improvements could not load.").waitFor();
    assert.equal(await owner.getByRole("article").count(), 0);

    const token = await apiSignIn(DEMO_MEMBER);
    const send = await callApi("POST", "/console/announcements", token, {
      submission_id: "0d7f1f0e-5b8a-4a53-9d0e-2f4f7b0c9a11",
      title: "Not mine to send",
      body: "x",
      category: "security",
      target: "all",
      customer_ids: [],
    });
    assert.equal(send.status, 403);
    assert.equal((await callApi("DELETE", "/console/improvements/1", token)).status, 403);
  });
});
