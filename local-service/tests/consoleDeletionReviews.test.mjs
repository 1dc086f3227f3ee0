// Account deletion requests from the owner's settings to the operator's
// decision, and review moderation up to the public landing page's list.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { SUSPEND_BEFORE_APPROVAL, ALREADY_DECIDED } from "../src/routes/console/deletionRequests.mjs";
import { NO_PUBLICATION_CONSENT } from "../src/routes/console/reviews.mjs";
import { ALREADY_PENDING } from "../src/routes/settings/accountDeletionRequest.mjs";

const OPERATOR = "operator@velmora.test";
const DEMO_OWNER = "demo@velmora.test";
const DEMO_ADMIN = "avery.admin@velmora.test";
const DEMO_CREW = "crew@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";
const LOCAL_OWNER = "owner@localtest.test";

describe("account deletion requests", () => {
  const service = useService();
  let operator;
  beforeEach(async () => (operator = await service.signIn(OPERATOR)));

  const fileRequest = async (email) =>
    service.request("POST", "/settings/account-deletion-request", { token: await service.signIn(email) });
  const ownRequest = async (email) =>
    (await service.request("GET", "/settings/account-deletion-request", { token: await service.signIn(email) })).json;
  const listed = async () => (await service.request("GET", "/console/account-deletion-requests", { token: operator })).json;
  const decide = (id, decision) =>
    service.request("POST", `/console/account-deletion-requests/${id}/${decision}`, { token: operator });
  const audit = async () => (await service.testRoute("GET", "/console/audit")).json;
  const customerNamed = (name) => service.store.customers.all().find((customer) => customer.name === name);

  it("files one pending request per account, which the owner reads back and the operator lists", async () => {
    assert.equal(await ownRequest(DEMO_OWNER), null);
    const filed = await fileRequest(DEMO_OWNER);
    assert.equal(filed.status, 201);
    const again = await fileRequest(DEMO_OWNER);
    assert.deepEqual([again.status, again.json.detail], [409, ALREADY_PENDING]);

    const own = await ownRequest(DEMO_OWNER);
    assert.equal(own.status, "pending");
    assert.ok(!Number.isNaN(Date.parse(own.created_at)));
    const [request] = await listed();
    assert.deepEqual(Object.keys(request).sort(), ["business_name", "created_at", "customer_name", "email", "id", "status"]);
    assert.deepEqual(
      [request.business_name, request.customer_name, request.email, request.status],
      ["Summit Roofing Co.", "Dana Demo Contracting", DEMO_OWNER, "pending"],
    );
    assert.equal(await ownRequest(HARBOR_OWNER), null, "another account sees none");
  });

  it("refuses the approval of an active customer with a detail asking to suspend it, then deletes it once suspended", async () => {
    await fileRequest(DEMO_OWNER);
    const [request] = await listed();
    const demo = customerNamed("Dana Demo Contracting");

    const refused = await decide(request.id, "approve");
    assert.equal(refused.status, 409);
    assert.equal(refused.json.detail, SUSPEND_BEFORE_APPROVAL);
    assert.match(refused.json.detail, /suspend this customer/i, "the console's hand-off reads these words");
    assert.ok(service.store.customers.get(demo.id), "nothing was deleted");
    assert.equal((await listed())[0].status, "pending");

    const suspended = await service.request("PATCH", `/console/customers/${demo.id}/enabled`, {
      token: operator,
      body: { enabled: false, confirmation_name: demo.name },
    });
    assert.equal(suspended.status, 200);
    assert.equal((await decide(request.id, "approve")).status, 204);
    assert.equal(service.store.customers.get(demo.id), null, "the customer is gone");
    assert.equal(
      (await service.request("POST", "/auth/login", { body: { email: DEMO_OWNER, password: "velmora-demo" } })).status,
      401,
    );
    assert.equal((await listed())[0].status, "approved", "the request outlives the customer");
    assert.deepEqual((await decide(request.id, "deny")).json, { detail: ALREADY_DECIDED });

    const entries = (await audit()).filter((entry) => entry.action === "approve_deletion_request");
    assert.deepEqual(
      entries.map(({ outcome, customer_name: name, operator_email: who }) => [outcome, name, who]),
      [
        ["refused", "Dana Demo Contracting", OPERATOR],
        ["succeeded", "Dana Demo Contracting", OPERATOR],
      ],
    );
  });

  it("denies a request, after which the owner may file a new one; a protected customer is never approved", async () => {
    await fileRequest(HARBOR_OWNER);
    const [request] = await listed();
    const approve = await decide(request.id, "approve");
    assert.equal(approve.status, 409);
    assert.doesNotMatch(approve.json.detail, /suspend this customer/i, "suspending cannot help a protected customer");
    assert.equal((await decide(request.id, "deny")).status, 204);
    assert.equal((await ownRequest(HARBOR_OWNER)).status, "denied");
    assert.equal((await fileRequest(HARBOR_OWNER)).status, 201);
    assert.deepEqual(
      (await listed()).map((entry) => entry.status),
      ["pending", "denied"],
    );
    assert.equal(
      (await audit()).filter((entry) => entry.action === "deny_deletion_request" && entry.outcome === "succeeded").length,
      1,
    );
  });

  it("keeps the requests to owners and the decisions to the operator", async () => {
    await fileRequest(LOCAL_OWNER);
    const [request] = await listed();
    for (const email of [DEMO_ADMIN, DEMO_CREW]) {
      const answer = await fileRequest(email);
      assert.equal(answer.status, 403, email);
    }
    for (const email of [DEMO_OWNER, LOCAL_OWNER, DEMO_CREW]) {
      const token = await service.signIn(email);
      for (const [method, path] of [
        ["GET", "/console/account-deletion-requests"],
        ["POST", `/console/account-deletion-requests/${request.id}/approve`],
        ["POST", `/console/account-deletion-requests/${request.id}/deny`],
      ]) {
        const answer = await service.request(method, path, { token });
        assert.equal(answer.status, 403, `${email}: ${method} ${path}`);
        assert.deepEqual(Object.keys(answer.json), ["detail"]);
      }
    }
    assert.equal((await listed())[0].status, "pending");
    assert.equal((await decide(9999, "deny")).status, 404);
  });
});

describe("review moderation", () => {
  const service = useService();
  let operator;
  beforeEach(async () => (operator = await service.signIn(OPERATOR)));

  let submission = 0;
  const sendReview = async (email, fields) =>
    service.request("POST", "/reviews", {
      token: await service.signIn(email),
      body: {
        rating: 4,
        body: "Line one of the review.\nLine two.",
        display_name: "Dana D.",
        publication_consent: true,
        submission_id: `submission-${(submission += 1)}`,
        platform: "web",
        ...fields,
      },
    });
  const reviews = async () => (await service.request("GET", "/console/reviews", { token: operator })).json;
  const publish = (id, published) => service.request("PATCH", `/console/reviews/${id}`, { token: operator, body: { published } });
  const publicList = async () => (await service.request("GET", "/public/reviews")).json;

  it("publishes a consented review on the public list and withdraws it again", async () => {
    const seeded = await publicList();
    await sendReview(DEMO_OWNER, { body: "Consented review\nwith two lines.", rating: 5 });
    const [review] = await reviews();
    assert.deepEqual(
      [review.display_name, review.company_name, review.rating, review.published, review.publication_consent, review.platform],
      ["Dana D.", "Dana Demo Contracting", 5, false, true, "web"],
    );
    assert.deepEqual(await publicList(), seeded, "unpublished reviews stay private");

    assert.equal((await publish(review.id, true)).status, 204);
    assert.equal((await reviews())[0].published, true);
    assert.deepEqual(await publicList(), [
      { body: "Consented review\nwith two lines.", rating: 5, display_name: "Dana D.", company_name: "Dana Demo Contracting" },
      ...seeded,
    ]);

    assert.equal((await publish(review.id, false)).status, 204);
    assert.deepEqual(await publicList(), seeded);
    assert.deepEqual(
      (await service.testRoute("GET", "/console/audit")).json.slice(-2).map((entry) => [entry.action, entry.outcome]),
      [
        ["publish_review", "succeeded"],
        ["withdraw_review", "succeeded"],
      ],
    );
  });

  it("refuses to publish without consent, but withdraws any published review", async () => {
    await sendReview(DEMO_CREW, { publication_consent: false });
    const [review] = await reviews();
    const refused = await publish(review.id, true);
    assert.deepEqual([refused.status, refused.json], [409, { detail: NO_PUBLICATION_CONSENT }]);
    assert.equal((await reviews())[0].published, false);

    // A review reported as published without consent (data from elsewhere) can still be taken off.
    service.store.table("reviews").get(review.id).published = true;
    assert.equal((await publish(review.id, false)).status, 204);
    assert.equal((await reviews())[0].published, false);
    assert.equal((await publish(424242, true)).status, 404);
  });

  it("answers only the operator", async () => {
    await sendReview(DEMO_OWNER);
    const [review] = await reviews();
    for (const email of [DEMO_OWNER, DEMO_ADMIN, DEMO_CREW]) {
      const token = await service.signIn(email);
      assert.equal((await service.request("GET", "/console/reviews", { token })).status, 403, email);
      assert.equal(
        (await service.request("PATCH", `/console/reviews/${review.id}`, { token, body: { published: true } })).status,
        403,
        email,
      );
    }
    assert.equal((await service.request("GET", "/console/reviews")).status, 401);
    assert.equal((await reviews())[0].published, false);
  });
});
