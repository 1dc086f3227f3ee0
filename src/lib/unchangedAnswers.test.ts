import { collector } from "@/test/fullCollection";
import { createAppQueryClient } from "./queryClient";
import { REMEMBERED_ANSWER_MIN_BYTES, parseJsonAnswer, reshapeAnswer } from "./unchangedAnswers";

interface Lead {
  id: number;
  name: string;
  status: string;
}

/** A list long enough to be remembered; `status` of the record `changed` replaced. */
function longList(count = 1000, changed?: { at: number; status: string }): Lead[] {
  return Array.from({ length: count }, (_, index) => ({
    id: index + 1,
    name: `Customer ${String(index + 1).padStart(4, "0")} with a name long enough to make the answer long`,
    status: changed?.at === index ? changed.status : "open",
  }));
}

function bytesOf(value: unknown): ArrayBuffer {
  const encoded = new TextEncoder().encode(JSON.stringify(value));
  return encoded.buffer.slice(encoded.byteOffset, encoded.byteOffset + encoded.byteLength) as ArrayBuffer;
}

let addresses = 0;

/** A query client holding `first` under a fresh address, read as the application reads it. */
async function cachedAnswer(first: unknown) {
  const client = createAppQueryClient();
  const key = `https://service.test/api/v1/leads?case=${(addresses += 1)}`;
  const queryKey = ["answers", key];
  const read = (bytes: ArrayBuffer) => client.fetchQuery({ queryKey, queryFn: () => parseJsonAnswer(key, bytes), staleTime: 0 });
  await read(bytesOf(first));
  return { client, key, read, held: () => client.getQueryData(queryKey) };
}

describe("answers read again", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("hands back the data the cache holds for the same bytes, without parsing them", async () => {
    const answer = await cachedAnswer(longList());
    expect(bytesOf(longList()).byteLength).toBeGreaterThanOrEqual(REMEMBERED_ANSWER_MIN_BYTES);

    // A parse would make a new list: the one the cache holds comes back.
    expect(await parseJsonAnswer(answer.key, bytesOf(longList()))).toBe(answer.held());
  });

  it.each([
    ["a record changed, same length", longList(1000, { at: 999, status: "lost" })],
    ["a record changed, other length", longList(1000, { at: 0, status: "converted" })],
    ["a record more", longList(1001)],
  ])("parses an answer that changed: %s", async (_case, next) => {
    const answer = await cachedAnswer(longList());
    const value = await parseJsonAnswer(answer.key, bytesOf(next));

    expect(value).not.toBe(answer.held());
    expect(value).toEqual(next);
    // The changed answer is the one remembered from then on.
    await answer.read(bytesOf(next));
    expect(await parseJsonAnswer(answer.key, bytesOf(next))).toBe(answer.held());
  });

  it("remembers the value the cache kept when its structural sharing kept older parts", async () => {
    const answer = await cachedAnswer(longList());
    const first = answer.held() as Lead[];
    const changed = longList(1000, { at: 3, status: "won" });
    await answer.read(bytesOf(changed));
    const held = answer.held() as Lead[];
    // The cache kept the unchanged records of the first answer in a new list.
    expect(held).not.toBe(first);
    expect(held[0]).toBe(first[0]);

    expect(await parseJsonAnswer(answer.key, bytesOf(changed))).toBe(held);
  });

  it.each([
    ["a short answer", "short", longList(20)],
    ["a write's answer", "write", longList()],
    ["an answer on an insecure page", "insecure", longList()],
  ])("parses again %s", async (_case, kind, list) => {
    if (kind === "insecure") vi.stubGlobal("isSecureContext", false);
    const client = createAppQueryClient();
    const key = `https://service.test/api/v1/leads?${kind}`;
    const queryKey = ["answers", kind];
    const address = kind === "write" ? null : key;
    await client.fetchQuery({ queryKey, queryFn: () => parseJsonAnswer(address, bytesOf(list)) });

    const again = await parseJsonAnswer(address, bytesOf(list));
    expect(again).toEqual(list);
    expect(again).not.toBe(client.getQueryData(queryKey));
  });

  it("does not remember an answer its reader reshaped before the cache kept it", async () => {
    const client = createAppQueryClient();
    const key = "https://service.test/api/v1/leads?reshaped";
    let parsed: unknown;
    await client.fetchQuery({
      queryKey: ["answers", "reshaped"],
      queryFn: async () => {
        parsed = await parseJsonAnswer(key, bytesOf(longList()));
        return (parsed as Lead[]).map((lead) => lead.name);
      },
    });

    const again = await parseJsonAnswer(key, bytesOf(longList()));
    expect(again).toEqual(parsed);
    expect(again).not.toBe(parsed);
  });

  describe("reshaped by their reader", () => {
    /** The list as a page would hold it: sorted by name, the reverse of the answer's order. */
    // Counted by hand: a spy would hold every list it was given.
    let reshapes = 0;
    const byName = (list: Lead[]) => {
      reshapes += 1;
      return [...list].sort((a, b) => b.name.localeCompare(a.name));
    };
    const statuses = (list: Lead[]) => list.map((lead) => ({ id: lead.id, status: lead.status }));

    /** A query client reading a fresh address through `reshape`. */
    function reshapedReads(reshape: (list: Lead[]) => object = byName) {
      const client = createAppQueryClient();
      const key = `https://service.test/api/v1/leads?reshaped=${(addresses += 1)}`;
      const queryKey = ["reshaped", key];
      const reshaped = async (bytes: ArrayBuffer) => reshapeAnswer((await parseJsonAnswer(key, bytes)) as Lead[], reshape);
      const read = (bytes: ArrayBuffer) => client.fetchQuery({ queryKey, queryFn: () => reshaped(bytes), staleTime: 0 });
      return { key, read, reshaped, held: () => client.getQueryData(queryKey) };
    }

    beforeEach(() => {
      reshapes = 0;
    });

    it("hands back the reshaped value the cache holds for the same bytes, reshaped once", async () => {
      const reads = reshapedReads();
      await reads.read(bytesOf(longList()));
      const held = reads.held() as Lead[];
      expect(held[0]?.id).toBe(1000);

      expect(await reads.reshaped(bytesOf(longList()))).toBe(held);
      await reads.read(bytesOf(longList()));
      expect(reads.held()).toBe(held);
      expect(reshapes).toBe(1);
    });

    it("keeps the answer it came from while the cache holds the reshaped value", async () => {
      const collect = collector();
      const reads = reshapedReads();
      await reads.read(bytesOf(longList()));
      await collect();

      expect(await reads.reshaped(bytesOf(longList()))).toBe(reads.held());
      expect(reshapes).toBe(1);
    });

    it("reshapes a changed answer, then hands back what the cache kept of it", async () => {
      const reads = reshapedReads();
      await reads.read(bytesOf(longList()));
      const first = reads.held() as Lead[];
      const changed = longList(1000, { at: 3, status: "won" });

      await reads.read(bytesOf(changed));
      const held = reads.held() as Lead[];
      expect(held).not.toBe(first);
      expect(held.find((lead) => lead.id === 4)?.status).toBe("won");
      // Structural sharing kept the unchanged records of the first list.
      expect(held[0]).toBe(first[0]);

      expect(await reads.reshaped(bytesOf(changed))).toBe(held);
      expect(reshapes).toBe(2);
    });

    it("does not give one reshaping's value to another reading the same answer", async () => {
      const reads = reshapedReads();
      await reads.read(bytesOf(longList()));
      const answer = (await parseJsonAnswer(reads.key, bytesOf(longList()))) as Lead[];

      expect(reshapeAnswer(answer, statuses)).toEqual(statuses(longList()));
      expect(answer).toEqual(longList());
    });
  });
});
