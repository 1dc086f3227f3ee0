import type { ReactNode } from "react";
import { act, fireEvent, render, renderHook, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
import { ApiError, CONNECTION_FAILED_MESSAGE } from "@/lib/api";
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
    <QueryClientProvider client={client}>
      <UndoProvider>{children}</UndoProvider>
    </QueryClientProvider>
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
  function DeleteButton({ revert, useReaders }: { revert: () => Promise<unknown>; useReaders: () => void }) {
    useReaders();
    const remove = useResourceWrite(
      writeOptions({
        write: () => Promise.resolve(),
        failureText: "The note could not be deleted.",
        refreshes: [NOTES],
        undo: () => ({ message: "Note deleted", revert, failureText: "The note could not be restored." }),
      }),
    );
    return (
      <button type="button" onClick={() => void remove.run(undefined)}>
        Delete
      </button>
    );
  }

  it.each([
    ["goes back and reads the list again", () => Promise.resolve(), null],
    ["says so when the revert fails", () => Promise.reject(new ApiError("The note is gone.", 404)), "The note is gone."],
    [
      "says so in the resource's words when the failure has none",
      () => Promise.reject(new Error("")),
      "The note could not be restored.",
    ],
  ])("%s", async (_case, revert, alert) => {
    const { reads, wrapper, readers } = setup();
    const reverted = vi.fn(revert);
    render(<DeleteButton revert={reverted} useReaders={readers} />, { wrapper });

    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await screen.findByText("Note deleted");
    await waitFor(() => expect(reads.notes).toBe(1));

    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    await waitFor(() => expect(reads.notes).toBe(2));
    expect(reverted).toHaveBeenCalledTimes(1);
    if (alert) expect((await screen.findByRole("alert")).textContent).toContain(alert);
    else expect(screen.queryByRole("alert")).toBeNull();
  });
});
