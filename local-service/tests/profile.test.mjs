import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const PNG_HEAD = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const dataUrl = (type, bytes) => `data:${type};base64,${Buffer.from(bytes).toString("base64")}`;
const png = (size) => dataUrl("image/png", [...PNG_HEAD, ...new Array(size - PNG_HEAD.length).fill(7)]);
const jpeg = (size) => dataUrl("image/jpeg", [0xff, 0xd8, 0xff, ...new Array(size - 3).fill(1)]);

describe("stand-in: the signed-in user's profile", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));
  const patch = (body, token = owner) => service.request("PATCH", "/auth/me", { token, body });
  const me = async () => (await service.request("GET", "/auth/me", { token: owner })).json;

  it("stores the trimmed name and a PNG or JPEG photo up to 256 KiB, and removes it with null", async () => {
    for (const photo of [png(256 * 1024), jpeg(1000)]) {
      const answer = await patch({ full_name: "  Dana Q. Demo ", profile_photo_url: photo });
      assert.equal(answer.status, 200);
      assert.equal(answer.json.full_name, "Dana Q. Demo");
      assert.equal((await me()).profile_photo_url, photo);
    }
    assert.equal((await patch({ full_name: "Dana", profile_photo_url: null })).status, 200);
    assert.equal((await me()).profile_photo_url, null);
    assert.equal((await patch({ full_name: "Dana" }, null)).status, 401);
  });

  it("accepts the stored photo sent back unchanged, whatever it is", async () => {
    service.store.findUserByEmail("demo@velmora.test").profile_photo_url = "https://images.example/dana.png";
    const answer = await patch({ full_name: "Dana", profile_photo_url: "https://images.example/dana.png" });
    assert.equal(answer.status, 200);
    assert.equal((await me()).profile_photo_url, "https://images.example/dana.png");
  });

  it("refuses a blank or long name and any other photo with field details, keeping what was stored", async () => {
    const cases = [
      [{ full_name: "   ", profile_photo_url: null }, "full_name"],
      [{ full_name: "x".repeat(256), profile_photo_url: null }, "full_name"],
      [{ full_name: "Dana", profile_photo_url: png(256 * 1024 + 1) }, "profile_photo_url"],
      [{ full_name: "Dana", profile_photo_url: dataUrl("image/gif", [0x47, 0x49, 0x46, 0x38]) }, "profile_photo_url"],
      [{ full_name: "Dana", profile_photo_url: dataUrl("image/png", [1, 2, 3, 4, 5, 6, 7, 8, 9]) }, "profile_photo_url"],
      [{ full_name: "Dana", profile_photo_url: "data:image/png;base64,not base64!" }, "profile_photo_url"],
      [{ full_name: "Dana", profile_photo_url: "https://tracker.example/pixel.png" }, "profile_photo_url"],
      [{ full_name: "Dana", profile_photo_url: 12 }, "profile_photo_url"],
    ];
    for (const [body, field] of cases) {
      const answer = await patch(body);
      assert.equal(answer.status, 422, JSON.stringify(body).slice(0, 80));
      assert.deepEqual(
        answer.json.detail.map((entry) => entry.loc),
        [["body", field]],
      );
    }
    const stored = await me();
    assert.deepEqual([stored.full_name, stored.profile_photo_url], ["Dana Demo", null]);
  });
});
