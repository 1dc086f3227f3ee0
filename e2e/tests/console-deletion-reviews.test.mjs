// Account deletion requests and review moderation, from the customer's settings
// through the operator console and back, against the stand-in: an owner files a
// deletion request, whose approval is refused until the operator suspends the
// customer through the hand-off; a review sent from settings and approved shows
// on the public landing page and leaves it when withdrawn; non-operators are
// refused. One browser and one stand-in for the whole file.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_MEMBER, DEMO_OWNER } from "../support/service.mjs";

const PASSWORD = DEMO_OWNER.password;
const OPERATOR = { email: "operator@velmora.test", password: PASSWORD };
const LOCAL_OWNER = { email: "owner@localtest.test", password: PASSWORD };
const LOCAL_CUSTOMER = "Local Test Renovations";
const LOCAL_BUSINESS = "Local Test Plumbing";
const OPERATORS_ONLY = "Only VELMORA operators can do this.";

const auditTrail = async () => (await (await fetch(`${API_BASE_URL}/__test__/console/audit`)).json()).slice();

describe("operator console: deletion requests and reviews", () => {
  const browser = usePage({ fresh: "file" });
  let operatorPage;
  before(async () => (operatorPage = await browser.openTab(OPERATOR)));

  const consoleSection = async (label) =>
    operatorPage.getByRole("navigation", { name: "Console sections" }).getByRole("button", { name: label }).click();

  it("files a deletion request in settings; the approval waits for the customer's suspension through the hand-off", async () => {
    const owner = await browser.openTab(LOCAL_OWNER);
    await owner.goto("/app/settings");
    await owner.locator("summary", { hasText: "Delete Account" }).click();
    await owner.getByRole("button", { name: "Delete Account", exact: true }).click();
    const request = owner.getByRole("alertdialog", { name: "Request Account Deletion" });
    const submit = request.getByRole("button", { name: "Submit Deletion Request" });
    await request.getByLabel("Type DELETE to confirm").fill("delete");
    assert.equal(await submit.isDisabled(), true);
    await request.getByLabel("Type DELETE to confirm").fill("DELETE");
    await submit.click();
    await request.waitFor({ state: "detached" });
    await owner.getByText(/^Deletion requested .+\. Administrator review is pending\.$/).waitFor();
    assert.equal(await owner.getByRole("button", { name: "Deletion Request Pending" }).isDisabled(), true);

    await operatorPage.goto("/console/deletion-requests");
    const card = operatorPage.getByRole("article", { name: LOCAL_BUSINESS });
    await card.getByText(`${LOCAL_OWNER.email} · ${LOCAL_CUSTOMER}`).waitFor();
    await card.getByText("pending", { exact: true }).waitFor();
    await card.getByRole("button", { name: "Approve" }).click();
    const approve = operatorPage.getByRole("alertdialog", { name: "Approve Permanent Account Deletion?" });
    await approve.getByRole("button", { name: "Approve and Permanently Delete" }).click();
    await approve.getByText(/Suspend this customer/).waitFor();
    await approve.getByRole("button", { name: "Open Customer Record" }).click();

    // The hand-off: the customer list, filtered on the request's e-mail address.
    await operatorPage.waitForURL("**/console/customers");
    assert.equal(await operatorPage.getByRole("searchbox", { name: "Search customers" }).inputValue(), LOCAL_OWNER.email);
    const customer = operatorPage.getByRole("article", { name: LOCAL_CUSTOMER });
    await customer.getByRole("button", { name: "Suspend" }).click();
    const suspend = operatorPage.getByRole("dialog", { name: "Suspend Customer Access" });
    await suspend.getByRole("button", { name: "Confirm Suspend" }).click();
    await suspend.waitFor({ state: "detached" });
    await customer.getByRole("button", { name: "Restore Access" }).waitFor();

    await consoleSection("Deletion Requests");
    await card.getByRole("button", { name: "Approve" }).click();
    await approve.getByRole("button", { name: "Approve and Permanently Delete" }).click();
    await approve.waitFor({ state: "detached" });
    await card.getByText("approved", { exact: true }).waitFor();
    assert.equal(await card.getByRole("button").count(), 0, "a decided request offers no decision");

    await consoleSection("Customers");
    await operatorPage.getByRole("searchbox", { name: "Search customers" }).fill(LOCAL_CUSTOMER);
    await operatorPage.getByText("No customers match the search.").waitFor();
    const decisions = (await auditTrail()).filter((entry) => entry.action === "approve_deletion_request");
    assert.deepEqual(
      decisions.map(({ outcome, customer_name: name }) => [outcome, name]),
      [
        ["refused", LOCAL_CUSTOMER],
        ["succeeded", LOCAL_CUSTOMER],
      ],
    );
    await owner.close();
  });

  it("publishes a review sent from settings on the landing page and takes it off again", async () => {
    const author = await browser.openTab(DEMO_MEMBER);
    await author.goto("/app/settings#leave-a-review");
    const form = author.locator("#leave-a-review");
    await author.waitForFunction(() => {
      const field = /** @type {HTMLInputElement | null} */ (document.querySelector("#leave-a-review input[name=display_name]"));
      return field?.value !== "";
    });
    await form.getByLabel("Rating").selectOption({ label: "5 stars" });
    await form.getByLabel("Name to display").fill("Casey from the crew");
    await form.getByLabel("Your review").fill("The schedule is finally in one place.\nNo more calls at dawn.");
    await form.getByLabel(/You may publish this review/).check();
    await form.getByRole("button", { name: "Send Review" }).click();
    await form.getByText("Thank you. Your review was sent to VELMORA for review.", { exact: false }).waitFor();
    await author.close();

    await operatorPage.goto("/console/reviews");
    const card = operatorPage.getByRole("article", { name: "Casey from the crew · Dana Demo Contracting" });
    await card.getByRole("img", { name: "5 out of 5 stars" }).waitFor();
    assert.equal(
      await card.getByText(/^The schedule is finally/).innerText(),
      "The schedule is finally in one place.\nNo more calls at dawn.",
    );
    await card.getByText(/ · Private$/).waitFor();
    await card.getByRole("button", { name: "Approve for Website" }).click();
    await card.getByText(/ · Published on website$/).waitFor();

    const visitor = await browser.context.newPage();
    await visitor.goto("/start");
    const reviews = visitor.getByRole("region", { name: "Customer Reviews" });
    await reviews.getByText("Casey from the crew · Dana Demo Contracting").waitFor();

    await card.getByRole("button", { name: "Remove from Website" }).click();
    await card.getByRole("button", { name: "Approve for Website" }).waitFor();
    await visitor.reload();
    await reviews.getByText("What Customers Say About VELMORA").waitFor();
    await reviews.getByRole("figure").first().waitFor();
    assert.equal(await reviews.getByText("Casey from the crew · Dana Demo Contracting").count(), 0);
    await visitor.close();
  });

  it("refuses the sections to users who are not operators", async () => {
    const member = await browser.openTab(DEMO_OWNER);
    await member.goto("/console/deletion-requests");
    await member.getByText(OPERATORS_ONLY).waitFor();
    assert.equal(await member.getByRole("article").count(), 0);
    await member.getByRole("navigation", { name: "Console sections" }).getByRole("button", { name: "Reviews" }).click();
    await member.getByRole("heading", { name: "Customer Reviews" }).waitFor();
    await member.getByText(OPERATORS_ONLY).waitFor();
    assert.equal(await member.getByRole("article").count(), 0);
    await member.close();
  });
});
