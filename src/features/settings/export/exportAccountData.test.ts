import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { exportAccountData, INVALID_EXPORT_MESSAGE, isValidExport, MAX_EXPORT_BYTES } from "./exportAccountData";

const ZIP_HEAD = [0x50, 0x4b, 0x03, 0x04, 0x14, 0x00];
const sized = (blob: Blob, size: number) => Object.defineProperty(blob, "size", { value: size });

describe("what counts as an export archive", () => {
  it.each<[string, Blob | undefined, boolean]>([
    ["a ZIP announced as one", new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/zip" }), true],
    ["exactly the largest size", sized(new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/zip" }), MAX_EXPORT_BYTES), true],
    ["one byte over the limit", sized(new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/zip" }), MAX_EXPORT_BYTES + 1), false],
    ["a ZIP of another media type", new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/octet-stream" }), false],
    ["a media type with parameters", new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/zip; charset=binary" }), false],
    ["an empty archive's end record", new Blob([new Uint8Array([0x50, 0x4b, 0x05, 0x06])], { type: "application/zip" }), false],
    ["fewer than four bytes", new Blob([new Uint8Array([0x50, 0x4b, 0x03])], { type: "application/zip" }), false],
    ["text announced as a ZIP", new Blob(["not an archive"], { type: "application/zip" }), false],
    ["no answer at all", undefined, false],
  ])("%s", async (_name, blob, valid) => {
    expect(await isValidExport(blob)).toBe(valid);
  });
});

describe("exportAccountData", () => {
  let requests: string[];
  beforeEach(() => {
    requests = [];
    useAuthStore.setState({ token: "token-dana" });
  });
  afterEach(() => vi.unstubAllGlobals());

  const answer = (response: () => Response | Promise<Response>) =>
    vi.stubGlobal(
      "fetch",
      vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
        requests.push(routeKey(input, init));
        return response();
      }),
    );

  it("posts once and answers the archive's bytes", async () => {
    answer(() => new Response(new Uint8Array(ZIP_HEAD), { headers: { "Content-Type": "application/zip" } }));
    const blob = await exportAccountData();
    expect([...new Uint8Array(await blob.arrayBuffer())]).toEqual(ZIP_HEAD);
    expect(requests).toEqual(["POST /settings/data-export"]);
  });

  it.each<[string, () => Response | Promise<Response>, string]>([
    ["a refusal", () => json(403, { detail: "Only the account owner can export its data." }), "Only the account owner can export its data."],
    ["a text answer", () => new Response("oops", { headers: { "Content-Type": "application/zip" } }), INVALID_EXPORT_MESSAGE],
    ["an empty answer", () => new Response(null, { status: 204 }), INVALID_EXPORT_MESSAGE],
  ])("fails on %s with its message", async (_name, response, message) => {
    answer(response);
    await expect(exportAccountData()).rejects.toThrow(message);
  });

  it("does not repeat the request after a network failure", async () => {
    answer(() => Promise.reject(new TypeError("Failed to fetch")));
    await expect(exportAccountData()).rejects.toThrow();
    expect(requests).toHaveLength(1);
  });
});
