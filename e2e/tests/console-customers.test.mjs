// The operator console's customer accounts in a browser, against the stand-in:
// an operator finds a customer, opens its record, suspends it (its owner can
// no longer sign in) and restores it, and deletes the local test customer;
// owners and employees see the console's sections refused and get no records.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_MEMBER, DEMO_OWNER, injectFault } from "../support/service.mjs";

const PASSWORD = DEMO_OWNER.password;
const OPERATOR = { email: "operator@velmora.test", password: PASSWORD };
const DEMO_CUSTOMER = "Dana Demo Contracting";
const PROTECTED_CUSTOMER = "Harborline Builders";
const LOCAL_CUSTOMER = "Local Test Renovations";
const LOCAL_OWNER = { email: "owner@localtest.test", password: PASSWORD };

/**
 * @param {string} method
 * @param {string} path
 * @param {{ token?: string, body?: unknown }} [options]
 */
async function api(method, path, { token, body } = {}) {
  const response = await fetch(`${API_BASE_URL}${path}`, {
    method,
    headers: { "Content-Type": "application/json", ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : undefined };
}

const signIn = (account) => api("POST", "/auth/login", { body: account });
const auditTrail = async () => (await api("GET", "/__test__/console/audit")).body;
const customerCard = (page, name) => page.getByRole("article", { name });

describe("operator console: customers", () => {
  // Each test signs in as its own account, so each gets a browser profile of its own.
  const browser = usePage({ fresh: "context" });

  it("finds a customer and opens its record; unknown console paths land on /console", async () => {
    const { page } = browser;
    await browser.signIn(OPERATOR);
    await page.goto("/console/customers/123");
    await page.getByRole("heading", { name: "Mission Control" }).waitFor();
    assert.equal(new URL(page.url()).pathname, "/console");

    await page.getByRole("navigation", { name: "Console sections" }).getByRole("button", { name: "Customers" }).click();
    await page.getByText(/\d+ production customers · 1 test account/).waitFor();
    await page.getByRole("searchbox", { name: "Search customers" }).fill("  HARBOR ");
    const card = customerCard(page, PROTECTED_CUSTOMER);
    await card.getByRole("img", { name: "Protected production customer" }).waitFor();
    assert.equal(await page.getByRole("article").count(), 1);
    assert.equal(await card.getByRole("button", { name: "Suspend" }).count(), 0, "a protected customer offers no suspension");
    await card.getByRole("button", { name: "Open Customer" }).click();
    const record = page.getByRole("dialog", { name: PROTECTED_CUSTOMER });
    await record.getByText("Customer lifecycle").waitFor();
    await record.getByText("owner@harborline.test").waitFor();
    await record.getByRole("button", { name: "Close" }).click();
    await record.waitFor({ state: "detached" });

    // The back button returns to the previous section.
    await page.goBack();
    await page.getByRole("heading", { name: "Mission Control" }).waitFor();
  });

  it("suspends a customer, whose owner can then no longer sign in, and restores it", async () => {
    const { page } = browser;
    const ownerToken = (await signIn(DEMO_OWNER)).body.access_token;
    await browser.signIn(OPERATOR);
    await page.goto("/console/customers");
    const card = customerCard(page, DEMO_CUSTOMER);
    await card.getByRole("button", { name: "Suspend" }).click();
    const dialog = page.getByRole("dialog", { name: "Suspend Customer Access" });
    await dialog.getByText(`You are about to suspend ${DEMO_CUSTOMER} (${DEMO_OWNER.email}).`).waitFor();
    await dialog.getByRole("button", { name: "Confirm Suspend" }).click();
    await dialog.waitFor({ state: "detached" });
    await card.getByRole("button", { name: "Restore Access" }).waitFor();

    const refused = await signIn(DEMO_OWNER);
    assert.equal(refused.status, 403);
    assert.match(refused.body.detail, /suspended/i);
    const meanwhile = await api("GET", "/auth/me", { token: ownerToken });
    assert.equal(meanwhile.status, 403, "a session from before the suspension is refused too");
    assert.match(meanwhile.body.detail, /suspended/i);

    await card.getByRole("button", { name: "Restore Access" }).click();
    const restore = page.getByRole("dialog", { name: "Restore Customer Access" });
    await restore.getByRole("button", { name: "Confirm Restore Access" }).click();
    await restore.waitFor({ state: "detached" });
    await card.getByRole("button", { name: "Suspend" }).waitFor();
    assert.equal((await signIn(DEMO_OWNER)).status, 200);

    const entries = (await auditTrail()).filter((entry) => entry.customer_name === DEMO_CUSTOMER).slice(-2);
    assert.deepEqual(
      entries.map(({ action, outcome, operator_email: operator }) => [action, outcome, operator]),
      [
        ["suspend_access", "succeeded", OPERATOR.email],
        ["restore_access", "succeeded", OPERATOR.email],
      ],
    );
  });

  it("deletes the local test customer after its name is typed; a refused deletion keeps the typed name", async () => {
    const { page } = browser;
    await browser.signIn(OPERATOR);
    await page.goto("/console/customers");
    await customerCard(page, LOCAL_CUSTOMER).getByRole("button", { name: "Permanently Delete" }).click();
    const dialog = page.getByRole("dialog", { name: "Permanently Delete Customer" });
    await dialog.getByText("local/test", { exact: true }).waitFor();
    await dialog.getByText("Resources permanently removed").waitFor();
    const remove = dialog.getByRole("button", { name: "Permanently Delete Customer" });
    const field = dialog.getByLabel(`Type ${LOCAL_CUSTOMER} to confirm`);
    await field.fill(LOCAL_CUSTOMER.toLowerCase());
    assert.equal(await remove.isDisabled(), true);
    await field.fill(LOCAL_CUSTOMER);
    await dialog.getByRole("checkbox", { name: /Skip backup/ }).check();

    await injectFault({
      path: "/console/customers/3",
      method: "DELETE",
      mode: "respond",
      status: 409,
      body: { detail: "A deletion of this customer is already running." },
    });
    await remove.click();
    await dialog.getByRole("alert").getByText("A deletion of this customer is already running.").waitFor();
    assert.equal(await field.inputValue(), LOCAL_CUSTOMER);
    assert.equal(await dialog.getByRole("checkbox", { name: /Skip backup/ }).isChecked(), true);

    await remove.click();
    await dialog.waitFor({ state: "detached" });
    await customerCard(page, LOCAL_CUSTOMER).waitFor({ state: "detached" });
    await page.getByText(/\d+ production customers$/).waitFor();
    assert.equal((await signIn(LOCAL_OWNER)).status, 401, "the customer's users are gone");
  });

  for (const [who, account] of /** @type {const} */ ([
    ["an owner", DEMO_OWNER],
    ["an employee", DEMO_MEMBER],
  ])) {
    it(`shows ${who} the refusal in the section, and the stand-in gives them no records`, async () => {
      const { page } = browser;
      const token = await browser.signIn(account);
      await page.goto("/console/customers");
      await page.getByRole("alert").getByText("Only VELMORA operators can do this.").waitFor();
      await page.getByRole("navigation", { name: "Console sections" }).waitFor();
      assert.equal(await page.getByRole("article").count(), 0);

      for (const [method, path, body] of /** @type {[string, string, object?][]} */ ([
        ["GET", "/console/customers"],
        ["GET", "/console/customers/3/deletion-preview"],
        ["PATCH", "/console/customers/3/enabled", { enabled: false, confirmation_name: LOCAL_CUSTOMER }],
        ["DELETE", "/console/customers/3", { confirmation_name: LOCAL_CUSTOMER, skip_backup: true }],
      ])) {
        const answer = await api(method, path, { token, body });
        assert.equal(answer.status, 403, `${method} ${path}`);
        assert.deepEqual(Object.keys(answer.body), ["detail"], `${method} ${path} holds nothing but the refusal`);
        assert.equal((await api(method, path, { body })).status, 401, `${method} ${path} without a token`);
      }
      assert.equal((await signIn(LOCAL_OWNER)).status, 200, "nothing was deleted");
    });
  }
});
