import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { REVIEWS } from "../src/store/seed/publicReviews.mjs";

const review = (fields = {}) => ({
  rating: 5,
  body: "Great scheduling for our crews.",
  display_name: "Dana D.",
  publication_consent: true,
  submission_id: "0b7f9a52-5d7e-4f1a-9d55-3a1c2c9b8e10",
  platform: "desktop",
  ...fields,
});

describe("stand-in: reviews and the application settings", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));
  const send = (body, token = owner) => service.request("POST", "/reviews", { token, body });

  it("keeps a review unpublished with the author's company, once per submission id", async () => {
    const first = await send(review());
    assert.equal(first.status, 201);
    assert.deepEqual(
      [first.json.published, first.json.company_name, first.json.publication_consent, first.json.platform],
      [false, "Dana Demo Contracting", true, "desktop"],
    );
    const again = await send(review({ body: "A resend after a lost answer." }));
    assert.equal(again.status, 200);
    assert.equal(again.json.id, first.json.id);
    assert.equal((await send(review({ submission_id: "another" }))).status, 201);
    assert.equal(service.store.table(REVIEWS).all().length, 2);
    assert.equal((await send(review(), null)).status, 401);
  });

  it("refuses what the form must not send, counting the review without its blanks", async () => {
    for (const [fields, field] of [
      [{ rating: 0 }, "rating"],
      [{ rating: 6 }, "rating"],
      [{ body: "  too short   " }, "body"],
      [{ body: `${"x".repeat(3001)}` }, "body"],
      [{ display_name: "x".repeat(121) }, "display_name"],
      [{ display_name: "   " }, "display_name"],
      [{ platform: "beos" }, "platform"],
      [{ submission_id: "" }, "submission_id"],
    ]) {
      const answer = await send(review(fields));
      assert.equal(answer.status, 422, JSON.stringify(fields).slice(0, 60));
      assert.deepEqual(
        answer.json.detail.map((entry) => entry.loc),
        [["body", field]],
      );
    }
    assert.equal((await send(review({ body: `  ${"x".repeat(10)}  ` }))).status, 201);
  });

  it("names the address the web application is served at, to signed-in users only", async () => {
    const answer = await service.request("GET", "/settings/app", { token: owner });
    assert.deepEqual(answer.json, { frontend_url: service.origin });
    assert.equal((await service.request("GET", "/settings/app")).status, 401);
  });
});
