import type { ReactNode } from "react";
import { act, renderHook } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import { commandCenterKeys, type CommandCenterItem } from "@/records/commandCenter";
import { orderedItem } from "../lib/itemFixture";
import { useItemWrites } from "./useItemWrites";

const item = orderedItem;
const LIST = [item(1, "today", 0), item(2, "today", 1), item(3, "today", 2), item(4, "waiting", 0)];
const KEY = commandCenterKeys.itemsOf(2);

let release: (response: Response) => void;
let sent: Array<{ url: string; body: unknown }>;
let reads: number;

beforeEach(() => {
  sent = [];
  reads = 0;
  vi.stubGlobal(
    "fetch",
    vi.fn((url: string, init: RequestInit) => {
      if ((init.method ?? "GET") === "GET") {
        reads += 1;
        return Promise.resolve(json(200, LIST));
      }
      sent.push({ url, body: JSON.parse(String(init.body)) });
      return new Promise<Response>((resolve) => (release = resolve));
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => vi.unstubAllGlobals());

type Writes = ReturnType<typeof useItemWrites>;

function setup() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  client.setQueryData(KEY, LIST);
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <UndoProvider>{children}</UndoProvider>
    </QueryClientProvider>
  );
  const { result } = renderHook(() => useItemWrites(), { wrapper });
  const cached = () => client.getQueryData<CommandCenterItem[]>(KEY)!.map((entry) => [entry.id, entry.section, entry.position]);
  return { result, cached, client };
}

describe("optimistic ordering", () => {
  it.each([
    [
      "a reorder",
      (writes: Writes) => writes.reorder(2, "today", [3, 1, 2]),
      { url: expect.stringMatching(/\/command-center\/sections\/today\/reorder\?business_id=2$/), body: { item_ids: [3, 1, 2] } },
      [
        [3, "today", 0],
        [1, "today", 1],
        [2, "today", 2],
        [4, "waiting", 0],
      ],
    ],
    [
      "a move",
      (writes: Writes) => writes.move(2, 3, "waiting", 1),
      { url: expect.stringMatching(/\/command-center\/items\/3\/move$/), body: { section: "waiting", position: 1 } },
      [
        [1, "today", 0],
        [2, "today", 1],
        [4, "waiting", 0],
        [3, "waiting", 1],
      ],
    ],
  ])(
    "shows %s at once and puts the snapshot back, without a message, when the service refuses",
    async (_case, send, request, shown) => {
      const { result, cached, client } = setup();
      let done!: Promise<boolean>;
      act(() => void (done = send(result.current)));
      await vi.waitFor(() => expect(sent).toHaveLength(1));
      expect(sent[0]).toEqual(request);
      expect(cached()).toEqual(shown);

      release(json(422, { detail: "List every item of the section exactly once." }));
      await act(async () => expect(await done).toBe(false));
      expect(cached()).toEqual([
        [1, "today", 0],
        [2, "today", 1],
        [3, "today", 2],
        [4, "waiting", 0],
      ]);
      expect(result.current.saveError).toBeNull();
      expect(result.current.writing).toBe(false);
      expect(reads).toBe(0);
      expect(client.getQueryState(KEY)?.isInvalidated).toBe(false);
    },
  );

  it("does not count a reorder as saving", async () => {
    const { result } = setup();
    act(() => void result.current.reorder(2, "today", [3, 1, 2]));
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    expect(result.current.writing).toBe(false);
  });

  it("moves an item at once, counts as saving meanwhile, and refreshes the lists once the service agrees", async () => {
    const { result, cached, client } = setup();
    let done!: Promise<boolean>;
    act(() => void (done = result.current.move(2, 1, "waiting", 0)));
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0].body).toEqual({ section: "waiting", position: 0 });
    expect(cached()).toEqual([
      [2, "today", 0],
      [3, "today", 1],
      [1, "waiting", 0],
      [4, "waiting", 1],
    ]);
    await vi.waitFor(() => expect(result.current.writing).toBe(true));

    release(json(200, { id: 1, section: "waiting", position: 0 }));
    await act(async () => expect(await done).toBe(true));
    expect(result.current.writing).toBe(false);
    expect(client.getQueryState(KEY)?.isInvalidated).toBe(true);
  });
});
