import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import { ApiError, CONNECTION_FAILED_MESSAGE } from "@/lib/api";
import { UndoContext, type RegisterUndoOptions } from "@/lib/undo";
import { useResourceWrite, writeOptions, type WriteOptions } from "./resourceWrite";

interface Note {
  id: number;
  text: string;
}

const NOTES = ["notes"] as const;
const OTHER = ["other"] as const;

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

function setup() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  const reads = { notes: 0, other: 0 };
  client.setQueryData<Note[]>(NOTES, [{ id: 1, text: "first" }]);
  client.setQueryData(OTHER, "other");
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  // Live readers, so that a refresh reads again.
  const useReaders = () => {
    useQuery({ queryKey: NOTES, queryFn: () => (reads.notes++, [{ id: 1, text: "first" }]) });
    useQuery({ queryKey: OTHER, queryFn: () => (reads.other++, "other") });
  };
  return { client, reads, wrapper, readers: useReaders };
}

function useWrite<TInput, TResult>(options: WriteOptions<TInput, TResult>, useReaders: () => void, onSuccess?: () => void) {
  useReaders();
  return useResourceWrite(options, { onSuccess });
}

describe("useResourceWrite", () => {
  it("is busy until the write and the refresh of exactly its lists are done", async () => {
    const { reads, wrapper, readers } = setup();
    const answer = deferred<Note>();
    const order: string[] = [];
    const options = writeOptions({
      write: (text: string) => answer.promise.then((note) => ({ ...note, text })),
      failureText: "The note could not be saved.",
      refreshes: [NOTES],
    });
    const { result } = renderHook(() => useWrite(options, readers, () => order.push(`closed after ${reads.notes} reads`)), {
      wrapper,
    });

    let outcome: Promise<unknown> = Promise.resolve();
    act(() => {
      outcome = result.current.run("second");
    });
    await waitFor(() => expect(result.current.isPending).toBe(true));
    expect(result.current.pendingInputs).toEqual(["second"]);

    answer.resolve({ id: 2, text: "" });
    await act(() => outcome);
    await expect(outcome).resolves.toEqual({ ok: true, value: { id: 2, text: "second" } });
    expect(result.current.isPending).toBe(false);
    expect(order).toEqual(["closed after 0 reads"]);
    expect(reads).toEqual({ notes: 1, other: 0 });
    expect(result.current.error).toBeNull();
  });

  it("ends with the service's answer when it need not wait for its refresh", async () => {
    const { client, wrapper } = setup();
    const reread = deferred<Note[]>();
    // The list is held already; only the refresh reads it, slowly.
    const useSlowReader = () => useQuery({ queryKey: NOTES, queryFn: () => reread.promise });
    const options = writeOptions({
      write: () => Promise.resolve("saved"),
      failureText: "Not saved.",
      refreshes: [NOTES],
      awaitRefresh: false,
    });
    const { result } = renderHook(() => useWrite(options, useSlowReader), { wrapper });

    let outcome: unknown;
    await act(async () => {
      outcome = await result.current.run(undefined);
    });

    expect(outcome).toEqual({ ok: true, value: "saved" });
    expect(result.current.isPending).toBe(false);
    expect(client.isFetching({ queryKey: NOTES })).toBe(1);
    reread.resolve([{ id: 9, text: "read again" }]);
    await waitFor(() => expect(client.getQueryData(NOTES)).toEqual([{ id: 9, text: "read again" }]));
  });

  it.each([
    ["the service's own sentence", new ApiError("Name is required.", 422, []), undefined, "Name is required."],
    ["a lost connection", new ApiError(CONNECTION_FAILED_MESSAGE, 0), undefined, CONNECTION_FAILED_MESSAGE],
    ["the shell's plain-text error", "The desktop bridge is not available", undefined, "The desktop bridge is not available"],
    ["a failure without text", new Error(""), undefined, "The note could not be saved."],
    ["a refusal the resource explains", new ApiError("Conflict", 409), "Someone else changed it.", "Someone else changed it."],
  ])("reports %s, and refreshes nothing", async (_case, failure, explained, expected) => {
    const { reads, wrapper, readers: useReaders } = setup();
    const failures: string[] = [];
    const options = writeOptions({
      write: () => Promise.reject(failure),
      failureText: "The note could not be saved.",
      explainFailure: (reason) => (reason instanceof ApiError && reason.status === 409 ? (explained ?? null) : null),
      refreshes: [NOTES],
    });
    const { result } = renderHook(
      () => {
        useReaders();
        return useResourceWrite(options, { onFailure: (text) => failures.push(text) });
      },
      { wrapper },
    );

    let outcome: unknown;
    await act(async () => {
      outcome = await result.current.run(undefined);
    });

    expect(outcome).toEqual({ ok: false, error: expected });
    expect(result.current.error).toBe(expected);
    expect(result.current.failure).toBe(failure);
    expect(failures).toEqual([expected]);
    expect(result.current.isPending).toBe(false);
    expect(reads.notes).toBe(0);

    act(() => result.current.clearError());
    expect(result.current.error).toBeNull();
  });

  it("reads its lists again after a refusal when the refusal may have changed them", async () => {
    const { reads, wrapper, readers } = setup();
    const options = writeOptions({
      write: () => Promise.reject(new ApiError("The shift is already closed.", 409)),
      failureText: "The punch could not be saved.",
      refreshes: [NOTES],
      refreshOnFailure: true,
    });
    const { result } = renderHook(() => useWrite(options, readers), { wrapper });

    await act(async () => {
      await result.current.run(undefined);
    });

    expect(reads).toEqual({ notes: 1, other: 0 });
    expect(result.current.error).toBe("The shift is already closed.");
  });

  it("shows an optimistic change at once and puts it back when the service refuses", async () => {
    const { client, wrapper, readers } = setup();
    const answer = deferred<void>();
    const options = writeOptions({
      write: () => answer.promise,
      failureText: "The note could not be deleted.",
      optimistic: (queryClient, id: number) => {
        const before = queryClient.getQueryData<Note[]>(NOTES);
        queryClient.setQueryData<Note[]>(NOTES, (notes) => notes?.filter((note) => note.id !== id));
        return () => queryClient.setQueryData(NOTES, before);
      },
    });
    const { result } = renderHook(() => useWrite(options, readers), { wrapper });

    let outcome: Promise<unknown> = Promise.resolve();
    act(() => {
      outcome = result.current.run(1);
    });
    await waitFor(() => expect(client.getQueryData(NOTES)).toEqual([]));
    answer.reject(new ApiError("Not allowed.", 403));
    await act(() => outcome);

    expect(client.getQueryData(NOTES)).toEqual([{ id: 1, text: "first" }]);
    expect(result.current.error).toBe("Not allowed.");
  });

  it("calls a run's own callbacks after the hook's, for that run only", async () => {
    const { wrapper, readers: useReaders } = setup();
    const calls: string[] = [];
    const options = writeOptions({
      write: (text: string) => (text ? Promise.resolve(text) : Promise.reject(new Error(""))),
      failureText: "Not saved.",
    });
    const { result } = renderHook(
      () => {
        useReaders();
        return useResourceWrite(options, {
          onSuccess: (value) => void calls.push(`hook saved ${value}`),
          onFailure: (text) => void calls.push(`hook failed: ${text}`),
        });
      },
      { wrapper },
    );

    await act(async () => {
      await result.current.run("a", { onSuccess: (value) => void calls.push(`run saved ${value}`) });
      await result.current.run("", { onFailure: (text) => void calls.push(`run failed: ${text}`) });
      await result.current.run("b");
    });

    expect(calls).toEqual(["hook saved a", "run saved a", "hook failed: Not saved.", "run failed: Not saved.", "hook saved b"]);
  });

  it("keeps a write that went through when a step after it fails", async () => {
    const { wrapper, readers: useReaders } = setup();
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    const options = writeOptions({ write: () => Promise.resolve("saved"), failureText: "Not saved." });
    const { result } = renderHook(
      () => {
        useReaders();
        return useResourceWrite(options, {
          onSuccess: () => {
            throw new Error("the form was gone");
          },
        });
      },
      { wrapper },
    );

    let outcome: unknown;
    await act(async () => {
      outcome = await result.current.run(undefined);
    });

    expect(outcome).toEqual({ ok: true, value: "saved" });
    expect(result.current.error).toBeNull();
    expect(spy).toHaveBeenCalled();
  });

  it("tracks overlapping runs one by one", async () => {
    const { wrapper, readers } = setup();
    const answers = new Map([
      [1, deferred<void>()],
      [2, deferred<void>()],
    ]);
    const options = writeOptions({ write: (id: number) => answers.get(id)!.promise, failureText: "Not deleted." });
    const { result } = renderHook(() => useWrite(options, readers), { wrapper });

    const runs: Array<Promise<unknown>> = [];
    act(() => {
      runs.push(result.current.run(1), result.current.run(2));
    });
    await waitFor(() => expect(result.current.pendingInputs).toEqual([1, 2]));

    answers.get(2)!.resolve();
    await act(() => runs[1]);
    expect(result.current.pendingInputs).toEqual([1]);
    expect(result.current.isPending).toBe(true);

    answers.get(1)!.resolve();
    await act(() => runs[0]);
    expect(result.current.isPending).toBe(false);
  });
});

describe("a write's undo", () => {
  it.each([
    ["goes back and reads the list again", () => Promise.resolve(), null],
    ["hands a failed revert to the undo bar, after reading the list again", () => Promise.reject(new Error("gone")), "gone"],
  ])("%s", async (_case, revert, failure) => {
    const { reads, client, readers: useReaders } = setup();
    const offers: RegisterUndoOptions[] = [];
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={client}>
        <UndoContext.Provider value={{ registerUndo: (offer) => void offers.push(offer) }}>{children}</UndoContext.Provider>
      </QueryClientProvider>
    );
    const reverted = vi.fn(revert);
    const options = writeOptions({
      write: (id: number) => Promise.resolve(id),
      failureText: "The note could not be deleted.",
      refreshes: [NOTES],
      undo: (id) => ({ message: `Note ${id} deleted`, revert: reverted, failureText: "The note could not be restored." }),
    });
    const { result } = renderHook(() => useWrite(options, useReaders), { wrapper });

    await act(async () => {
      await result.current.run(7);
    });
    expect(offers).toEqual([
      expect.objectContaining({ message: "Note 7 deleted", failureText: "The note could not be restored." }),
    ]);
    expect(reads.notes).toBe(1);

    const undone = act(async () => {
      await offers[0].onUndo();
    });
    if (failure) await expect(undone).rejects.toThrow(failure);
    else await undone;
    expect(reverted).toHaveBeenCalledTimes(1);
    expect(reads.notes).toBe(2);
  });

  it("cannot offer an undo outside an undo provider", async () => {
    const { client } = setup();
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={client}>{children}</QueryClientProvider>
    );
    const options = writeOptions({
      write: () => Promise.resolve(),
      failureText: "Not deleted.",
      undo: () => ({ message: "Deleted", revert: () => Promise.resolve() }),
    });
    const { result } = renderHook(() => useResourceWrite(options), { wrapper });

    let outcome: unknown;
    await act(async () => {
      outcome = await result.current.run(undefined);
    });
    // The write itself went through; the missing provider is a fault of the page, logged.
    expect(outcome).toEqual({ ok: true, value: undefined });
    expect(spy).toHaveBeenCalled();
  });
});
