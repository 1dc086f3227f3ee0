// @vitest-environment node
import { GATHERED_BODY_BYTES, readJsonBody } from "./jsonBody";

/** An answer whose body arrives in the given byte chunks, with the given headers. */
function answer(chunks: Uint8Array[], headers: Record<string, string> = {}): Response {
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(chunk);
      controller.close();
    },
  });
  return new Response(body, { headers });
}

const bytes = (text: string) => new TextEncoder().encode(text);

describe("readJsonBody", () => {
  const value = { name: "Zoë 藤田 😀", list: [1, 2.5, null, true], nested: { empty: "" } };
  const text = JSON.stringify(value);
  const encoded = bytes(text);
  // A cut inside the two-byte ë and inside the four-byte emoji.
  const cuts = [text.indexOf("ë") + 4, encoded.length - 12];
  const split = [encoded.slice(0, cuts[0]), encoded.slice(cuts[0], cuts[1]), encoded.slice(cuts[1])];

  it.each<[string, Uint8Array[], Record<string, string>]>([
    ["announced short", [encoded], { "content-length": String(encoded.length) }],
    ["announced long", [encoded], { "content-length": String(GATHERED_BODY_BYTES) }],
    ["unannounced, characters cut between chunks", split, {}],
    ["encoded (its length says nothing)", split, { "content-length": "5", "content-encoding": "gzip" }],
    ["with a byte-order mark", [new Uint8Array([0xef, 0xbb, 0xbf]), encoded], {}],
  ])("reads %s", async (_, chunks, headers) => {
    await expect(readJsonBody(answer(chunks, headers))).resolves.toEqual(value);
  });

  it.each<[string, Record<string, string>]>([
    ["short", { "content-length": "9" }],
    ["gathered", {}],
  ])("rejects a body that is not JSON (%s) as json() does", async (_, headers) => {
    await expect(readJsonBody(answer([bytes("not json")], headers))).rejects.toThrow(SyntaxError);
    await expect(readJsonBody(answer([], headers))).rejects.toThrow(SyntaxError);
  });
});
