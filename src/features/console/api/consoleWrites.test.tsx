import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider, QueryObserver } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { useResourceWrite, type WriteOptions } from "@/records/resourceWrite";
import { consoleKeys } from "./consoleQueries";
import { consoleWrites } from "./consoleWrites";

beforeEach(() => {
  useAuthStore.setState({ token: "operator-token" });
  vi.spyOn(window, "fetch").mockImplementation(async () => new Response(null, { status: 204 }));
});
afterEach(() => vi.restoreAllMocks());

function clientWithLists() {
  const client = new QueryClient();
  for (const key of [
    consoleKeys.customers(),
    consoleKeys.improvements(),
    consoleKeys.announcements(0),
    consoleKeys.announcements(100),
  ]) {
    client.setQueryData(key, []);
  }
  return client;
}

function writeWith<TInput, TResult>(client: QueryClient, options: WriteOptions<TInput, TResult>) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  return renderHook(() => useResourceWrite(options), { wrapper }).result;
}

describe("what a console write refreshes", () => {
  const invalid = (client: QueryClient, key: readonly unknown[]) => client.getQueryState(key)?.isInvalidated;

  it("deleting an improvement refreshes the improvements and the customers' open counts", async () => {
    const client = clientWithLists();
    const write = writeWith(client, consoleWrites.deleteConsoleImprovement);
    await act(() => write.current.run(4));
    expect(invalid(client, consoleKeys.improvements())).toBe(true);
    expect(invalid(client, consoleKeys.customers())).toBe(true);
    expect(invalid(client, consoleKeys.announcements(0))).toBe(false);
  });

  it("a new announcement refreshes every history page", async () => {
    const client = clientWithLists();
    const write = writeWith(client, consoleWrites.createConsoleAnnouncement);
    await act(() =>
      write.current.run({ submission_id: "s", title: "t", body: "b", category: "optional", target: "all", customer_ids: [] }),
    );
    expect(invalid(client, consoleKeys.announcements(0))).toBe(true);
    expect(invalid(client, consoleKeys.announcements(100))).toBe(true);
    expect(invalid(client, consoleKeys.customers())).toBe(false);
  });
});

describe("how long a console write runs", () => {
  const review = {
    id: 9,
    display_name: "Dana",
    company_name: "Summit",
    rating: 5,
    body: "Good",
    platform: "web",
    created_at: "2025-03-05T15:05:00Z",
    published: false,
    publication_consent: true,
  };

  /** Renders the write and answers how to run it and whether it is busy. */
  const started =
    <TInput, TResult>(options: WriteOptions<TInput, TResult>, input: TInput) =>
    (client: QueryClient) => {
      const result = writeWith(client, options);
      return { run: () => result.current.run(input), busy: () => result.current.isPending };
    };

  it.each([
    ["setReviewPublished", consoleKeys.reviews(), started(consoleWrites.setReviewPublished, review), true],
    [
      "updateImprovementStatus",
      consoleKeys.improvements(),
      started(consoleWrites.updateImprovementStatus, { improvementId: 4, status: "planned" }),
      false,
    ],
  ] as const)("%s waits for the on-screen list's re-read: %s", async (_name, key, start, waits) => {
    const client = new QueryClient();
    let release = () => undefined as void;
    let reads = 0;
    const observer = new QueryObserver(client, {
      queryKey: key,
      queryFn: () => {
        reads += 1;
        // The first read answers at once; the re-read only when released.
        return reads === 1 ? Promise.resolve([]) : new Promise<never[]>((resolve) => (release = () => resolve([])));
      },
    });
    const unsubscribe = observer.subscribe(() => undefined);
    await waitFor(() => expect(observer.getCurrentResult().isSuccess).toBe(true));

    const write = start(client);
    let settled = false;
    let done: Promise<unknown> = Promise.resolve();
    act(() => {
      done = write.run().then(() => (settled = true));
    });
    await waitFor(() => expect(reads).toBe(2));
    if (waits) {
      expect(settled).toBe(false);
      expect(write.busy()).toBe(true);
    } else {
      await waitFor(() => expect(settled).toBe(true));
      expect(write.busy()).toBe(false);
    }
    await act(async () => {
      release();
      await done;
    });
    expect(settled).toBe(true);
    unsubscribe();
  });
});
