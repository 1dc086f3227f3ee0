// The published reviews of the landing page: public, and replaceable by tests.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

/** Test routes live below the API: /api/v1/__test__/... */
async function publish(service, body) {
  const response = await fetch(`${service.origin}/api/v1/__test__/public-reviews`, {
    method: "PUT",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  return response.status;
}

describe("public reviews", () => {
  const service = useService();

  it("answers the seeded list without a token", async () => {
    const { status, json } = await service.request("GET", "/public/reviews");
    assert.equal(status, 200);
    assert.ok(json.length > 0);
    for (const review of json) {
      assert.equal(typeof review.body, "string");
      assert.ok(Number.isInteger(review.rating) && review.rating >= 1 && review.rating <= 5);
    }
  });

  it("serves a list a test published, and refuses anything but a list", async () => {
    const list = [{ body: "Fine.", rating: 3, display_name: "A", company_name: "B" }];
    assert.equal(await publish(service, list), 204);
    assert.deepEqual((await service.request("GET", "/public/reviews")).json, list);
    assert.equal(await publish(service, { body: "x" }), 422);
  });
});
