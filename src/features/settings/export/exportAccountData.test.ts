import { installFakeShell } from "@/lib/desktop/testing";
import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { exportAccountData, INVALID_EXPORT_MESSAGE, isValidExport, MAX_EXPORT_BYTES } from "./exportAccountData";

const ZIP_HEAD = [0x50, 0x4b, 0x03, 0x04, 0x14, 0x00];
const sized = (blob: Blob, size: number) => Object.defineProperty(blob, "size", { value: size });

describe("what counts as an export archive", () => {
  it.each<[string, Blob | undefined, boolean]>([
    ["a ZIP announced as one", new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/zip" }), true],
    [
      "exactly the largest size",
      sized(new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/zip" }), MAX_EXPORT_BYTES),
      true,
    ],
    [
      "one byte over the limit",
      sized(new Blob([new Uint8Array(ZIP_HEAD)], { type: "application/zip" }), MAX_EXPORT_BYTES + 1),
      false,
    ],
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
    expect(blob).not.toBeInstanceOf(Uint8Array);
    expect([...new Uint8Array(await (blob as Blob).arrayBuffer())]).toEqual(ZIP_HEAD);
    expect(requests).toEqual(["POST /settings/data-export"]);
  });

  it.each<[string, () => Response | Promise<Response>, string]>([
    [
      "a refusal",
      () => json(403, { detail: "Only the account owner can export its data." }),
      "Only the account owner can export its data.",
    ],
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

describe("exportAccountData in the desktop shell", () => {
  const BODY_ADDRESS = "/__velmora/body/" + "ab".repeat(16);
  const archive = (size: number) => {
    const bytes = new Uint8Array(size);
    for (let i = 0; i < size; i += 1) bytes[i] = (i * 131 + (i >> 12)) & 0xff;
    bytes.set(ZIP_HEAD.slice(0, 4));
    return bytes;
  };
  const inPieces = (bytes: Uint8Array, piece: number) =>
    Array.from({ length: Math.ceil(bytes.length / piece) }, (_, i) => bytes.subarray(i * piece, (i + 1) * piece));

  /**
   * A shell whose HTTP facility answers the export with `headers` and streams `pieces` from the
   * body address; tells what the page asked for and read.
   */
  function installExportShell(headers: Record<string, string>, pieces: Array<Uint8Array | Error>) {
    const shell = installFakeShell((command) => {
      if (command === "http.fetch") return 7;
      if (command === "http.fetch_send") {
        return {
          status: 200,
          statusText: "OK",
          url: "http://api.test/settings/data-export",
          headers: Object.entries(headers),
          rid: 7,
          bodyAddress: BODY_ADDRESS,
        };
      }
      return null;
    });
    const seen = { read: 0, cancelled: false };
    window.__VELMORA_IPC__!.body = async (address) => {
      expect(address).toBe(BODY_ADDRESS);
      return new Response(
        new ReadableStream<Uint8Array>({
          pull(controller) {
            const next = pieces[seen.read];
            if (next === undefined) return controller.close();
            seen.read += 1;
            if (next instanceof Error) controller.error(next);
            else controller.enqueue(next);
          },
          cancel() {
            seen.cancelled = true;
          },
        }),
      );
    };
    return { shell, seen };
  }

  beforeEach(() => useAuthStore.setState({ token: "token-dana" }));
  afterEach(() => {
    delete window.__VELMORA_IPC__;
  });

  const zip = { "content-type": "application/zip" };
  it.each<[string, Record<string, string>]>([
    ["sized by its announced length", { ...zip, "content-length": String(300_001) }],
    ["of unknown length", zip],
    ["whose announced length counts encoded bytes", { ...zip, "content-encoding": "gzip", "content-length": "1000" }],
  ])(
    "answers the archive's exact bytes read piece by piece, %s",
    async (_name, headers) => {
      const bytes = archive(300_001);
      const { shell, seen } = installExportShell(headers, inPieces(bytes, 65_536));
      const answer = await exportAccountData();
      expect(answer).toBeInstanceOf(Uint8Array);
      // Compared as whole buffers: an element-wise comparison of 300,000 bytes takes seconds.
      expect(Buffer.from(answer as Uint8Array).equals(Buffer.from(bytes))).toBe(true);
      expect(seen.read).toBe(5);
      expect(
        shell.calls.filter((call) => call.command === "http.fetch").map((call) => [call.args.method, call.args.url]),
      ).toEqual([["POST", expect.stringMatching(/\/settings\/data-export$/)]]);
    },
    30_000,
  );

  // The pieces the page needed before it knew; the stream may ask for one more ahead of the reader.
  it.each<[string, Record<string, string>, Array<Uint8Array | Error>, number | null]>([
    ["another media type", { "content-type": "application/octet-stream" }, inPieces(archive(1000), 100), 0],
    [
      "an announced size over the limit",
      { ...zip, "content-length": String(MAX_EXPORT_BYTES + 1) },
      inPieces(archive(1000), 100),
      0,
    ],
    ["more bytes than announced", { ...zip, "content-length": "150" }, inPieces(archive(1000), 100), 2],
    ["fewer bytes than announced", { ...zip, "content-length": "1001" }, inPieces(archive(1000), 100), null],
    ["an empty archive's end record", zip, [new Uint8Array([0x50, 0x4b, 0x05, 0x06, 0, 0])], null],
    ["an empty body", { ...zip, "content-length": "0" }, [], null],
  ])("refuses %s, reading no more than it must", async (_name, headers, pieces, needed) => {
    const { seen } = installExportShell(headers, pieces);
    await expect(exportAccountData()).rejects.toThrow(INVALID_EXPORT_MESSAGE);
    if (needed === null) return;
    expect(seen.cancelled).toBe(true);
    expect(seen.read).toBeLessThanOrEqual(needed + 1);
  });

  it("stops reading a body of unknown length once it passes the limit", async () => {
    const piece = new Uint8Array(16 * 1024 * 1024);
    piece.set(ZIP_HEAD);
    const { seen } = installExportShell(
      zip,
      Array.from({ length: 12 }, () => piece),
    );
    await expect(exportAccountData()).rejects.toThrow(INVALID_EXPORT_MESSAGE);
    expect(seen.cancelled).toBe(true);
    expect(seen.read).toBeLessThanOrEqual(10);
  }, 60_000);

  it("fails with the transport's reason when the body breaks off", async () => {
    const { seen } = installExportShell(zip, [archive(100), new TypeError("The response body could not be read.")]);
    await expect(exportAccountData()).rejects.toThrow("The response body could not be read.");
    expect(seen.read).toBe(2);
  });
});
