import { act, fireEvent, render, screen } from "@testing-library/react";
import { UndoProvider, useUndo, type RegisterUndoOptions } from "./index";

let register: (options: RegisterUndoOptions) => void = () => {};

function CaptureRegister() {
  register = useUndo().registerUndo;
  return null;
}

function renderProvider() {
  return render(
    <UndoProvider>
      <CaptureRegister />
    </UndoProvider>,
  );
}

const countLine = () => screen.getByText(/recent changes?$/).textContent;
const press = async (name: "Undo" | "Clear") => {
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name }));
  });
};

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("undo bar", () => {
  it("shows nothing until a change is registered, then the newest message and the count", () => {
    renderProvider();
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();

    act(() => register({ message: "Document deleted.", onUndo: vi.fn() }));
    expect(screen.getByText("Document deleted.")).toBeInTheDocument();
    expect(countLine()).toBe("1 recent change");

    act(() => register({ message: "Lead archived.", onUndo: vi.fn() }));
    expect(screen.getByText("Lead archived.")).toBeInTheDocument();
    expect(screen.queryByText("Document deleted.")).toBeNull();
    expect(countLine()).toBe("2 recent changes");
  });

  it("keeps the eight newest entries and undoes them newest first", async () => {
    renderProvider();
    const undone: number[] = [];
    for (let n = 1; n <= 9; n += 1) {
      act(() => register({ message: `Change ${n}`, onUndo: () => undone.push(n) }));
    }
    expect(countLine()).toBe("8 recent changes");

    for (let press8 = 0; press8 < 8; press8 += 1) await press("Undo");

    expect(undone).toEqual([9, 8, 7, 6, 5, 4, 3, 2]);
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
  });

  it("removes the entry before its reverting action runs, so a quick second press reverts the older one", async () => {
    renderProvider();
    const undone: string[] = [];
    act(() => register({ message: "First", onUndo: () => undone.push("First") }));
    act(() =>
      register({
        message: "Second",
        onUndo: () => {
          undone.push("Second");
          // A second press arrives before the screen has re-rendered.
          fireEvent.click(screen.getByRole("button", { name: "Undo" }));
          return new Promise<void>(() => {}); // a slow service call
        },
      }),
    );

    await press("Undo");

    expect(undone).toEqual(["Second", "First"]);
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
  });

  it.each([
    ["its own text", new Error("The note is gone."), undefined, "The note is gone."],
    [
      "the entry's sentence when it has none",
      new Error(""),
      "The note could not be restored.",
      "The note could not be restored.",
    ],
    ["the general sentence when the entry has none either", undefined, undefined, "The change could not be undone."],
  ])("says so when a revert fails, in %s, until dismissed", async (_case, failure, failureText, shown) => {
    renderProvider();
    act(() => register({ message: "Note deleted", onUndo: () => Promise.reject(failure), failureText }));

    await press("Undo");

    expect(screen.getByRole("alert").textContent).toContain(shown);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    });
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("lets entries expire after 12 seconds, and the bar goes with the last one", () => {
    renderProvider();
    act(() => register({ message: "Old", onUndo: vi.fn() }));
    act(() => vi.advanceTimersByTime(5_000));
    act(() => register({ message: "New", onUndo: vi.fn() }));
    expect(countLine()).toBe("2 recent changes");

    act(() => vi.advanceTimersByTime(6_999));
    expect(countLine()).toBe("2 recent changes");
    act(() => vi.advanceTimersByTime(1));
    expect(countLine()).toBe("1 recent change");
    expect(screen.getByText("New")).toBeInTheDocument();

    act(() => vi.advanceTimersByTime(5_000));
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
  });

  it("honours a shorter lifetime when one is given", () => {
    renderProvider();
    act(() => register({ message: "Quick", onUndo: vi.fn(), timeoutMs: 1_000 }));
    act(() => vi.advanceTimersByTime(1_000));
    expect(screen.queryByText("Quick")).toBeNull();
  });

  it("clears every entry without reverting anything", async () => {
    renderProvider();
    const onUndo = vi.fn();
    act(() => register({ message: "A", onUndo }));
    act(() => register({ message: "B", onUndo }));

    await press("Clear");

    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
    act(() => vi.advanceTimersByTime(20_000));
    expect(onUndo).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("stops every timer when the provider goes away", () => {
    const { unmount } = renderProvider();
    act(() => register({ message: "A", onUndo: vi.fn() }));
    expect(vi.getTimerCount()).toBe(1);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("refuses to work outside a provider", () => {
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    try {
      expect(() => render(<CaptureRegister />)).toThrow("useUndo must be used within UndoProvider");
    } finally {
      spy.mockRestore();
    }
  });
});
