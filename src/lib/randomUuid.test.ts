// @vitest-environment node
import { randomUuid } from "./randomUuid";

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe("randomUuid", () => {
  it("uses the platform's UUID where it exists", () => {
    expect(randomUuid({ randomUUID: () => "11111111-2222-4333-8444-555555555555", getRandomValues: (array) => array })).toBe(
      "11111111-2222-4333-8444-555555555555",
    );
  });

  it("builds a version 4 UUID from random bytes without it, whatever the bytes", () => {
    for (const fill of [0x00, 0xff, 0x5a]) {
      const source = {
        getRandomValues: <T extends ArrayBufferView | null>(array: T) => (new Uint8Array(array!.buffer).fill(fill), array),
      };
      expect(randomUuid(source)).toMatch(UUID_V4);
    }
    const first = randomUuid({ getRandomValues: (array) => crypto.getRandomValues(array) });
    expect(first).toMatch(UUID_V4);
    expect(first).not.toBe(randomUuid({ getRandomValues: (array) => crypto.getRandomValues(array) }));
  });
});
