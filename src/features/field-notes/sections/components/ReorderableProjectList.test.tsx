import type { ReactElement } from "react";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { projectItemKeys } from "@/records/projects";
import { projectItemWrites } from "@/records/projects/projectItemWrites";
import { writeOptions } from "@/records/resourceWrite";
import { ReorderableProjectList } from "./ReorderableProjectList";

const ROW_HEIGHT = 40;
const entries = [
  { id: 3, position: 1, title: "Alpha" },
  { id: 1, position: 2, title: "Bravo" },
  { id: 2, position: 2, title: "Charlie" },
];

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((yes, no) => ((resolve = yes), (reject = no)));
  return { promise, resolve, reject };
}

type SaveOrder = (ids: number[]) => Promise<Array<{ id: number }>>;

/** The items' order write with its own failure text and refresh, over a fake of the request. */
function itemOrder(saveOrder: SaveOrder) {
  const { failureText } = projectItemWrites.reorder;
  return {
    write: writeOptions({ write: saveOrder, failureText, refreshes: [projectItemKeys.all] }),
    input: (ids: number[]) => ids,
  };
}

/** Draws the list over a query client of its own; answers the client's refresh, spied on (and failing when asked). */
function renderWithClient(list: ReactElement, { refreshFails = false } = {}) {
  const client = new QueryClient();
  const refreshed = vi.spyOn(client, "invalidateQueries");
  if (refreshFails) refreshed.mockRejectedValue(new Error("offline"));
  render(<QueryClientProvider client={client}>{list}</QueryClientProvider>);
  return refreshed;
}

function renderList(saveOrder: SaveOrder, options?: { refreshFails?: boolean }) {
  return renderWithClient(
    <ReorderableProjectList
      items={entries}
      order={itemOrder(saveOrder)}
      renderItem={(entry, handles) => (
        <div data-row={entry.title}>
          <button
            type="button"
            aria-label={`Drag ${entry.title}`}
            aria-pressed={handles.isDragging}
            {...handles.dragHandleProps}
          />
          <span>{entry.title}</span>
          <button type="button" disabled={!handles.canMoveUp} onClick={() => handles.onMove(-1)}>{`Up ${entry.title}`}</button>
          <button type="button" disabled={!handles.canMoveDown} onClick={() => handles.onMove(1)}>{`Down ${entry.title}`}</button>
        </div>
      )}
    />,
    options,
  );
}

const documentOrder = () => [...document.querySelectorAll("[data-row]")].map((row) => row.getAttribute("data-row"));
// Each row's slot carries its shown place as its flex order (during a drag the document keeps the drag's first order).
const slotsInShownOrder = () =>
  [...document.querySelectorAll("[data-row]")]
    .map((row) => row.parentElement!)
    .sort((left, right) => Number(left.style.order) - Number(right.style.order));
const shownOrder = () => slotsInShownOrder().map((slot) => slot.querySelector("[data-row]")!.getAttribute("data-row"));
const handle = (title: string) => screen.getByRole("button", { name: `Drag ${title}` });
const pointer = (clientY: number, extra: Record<string, unknown> = {}) => ({
  pointerId: 5,
  pointerType: "mouse",
  button: 0,
  clientY,
  ...extra,
});

describe("ReorderableProjectList", () => {
  let scrollBy: ReturnType<typeof vi.fn>;
  beforeEach(() => {
    // jsdom lays nothing out: each slot is a 40-pixel row in its shown place.
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      const index = slotsInShownOrder().indexOf(this);
      return {
        top: index * ROW_HEIGHT,
        height: ROW_HEIGHT,
        bottom: (index + 1) * ROW_HEIGHT,
        left: 0,
        right: 100,
        width: 100,
        x: 0,
        y: index * ROW_HEIGHT,
        toJSON: () => ({}),
      };
    });
    scrollBy = vi.fn();
    window.scrollBy = scrollBy as unknown as typeof window.scrollBy;
    HTMLElement.prototype.setPointerCapture = vi.fn();
    HTMLElement.prototype.hasPointerCapture = vi.fn(() => true);
    HTMLElement.prototype.releasePointerCapture = vi.fn();
  });
  afterEach(() => vi.restoreAllMocks());

  it("starts in position order with ties by id, and a move that changes nothing sends nothing", async () => {
    const saveOrder = vi.fn(async (ids: number[]) => ids.map((id) => ({ id })));
    renderList(saveOrder);
    expect(shownOrder()).toEqual(["Alpha", "Bravo", "Charlie"]);
    expect(screen.getByRole("button", { name: "Up Alpha" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Down Charlie" })).toBeDisabled();

    fireEvent.pointerDown(handle("Bravo"), pointer(50));
    fireEvent.pointerMove(handle("Bravo"), pointer(55));
    fireEvent.pointerUp(handle("Bravo"), pointer(55));
    expect(saveOrder).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole("button", { name: "Down Alpha" }));
    expect(shownOrder()).toEqual(["Bravo", "Alpha", "Charlie"]);
    await waitFor(() => expect(saveOrder).toHaveBeenCalledWith([1, 3, 2]));
  });

  it("drags by the pointer's height over the rows, scrolls near the window's edge and saves once on release", async () => {
    const saveOrder = vi.fn(async (ids: number[]) => ids.map((id) => ({ id })));
    const refreshed = renderList(saveOrder);
    // The browser takes the pointer capture from a handle whose element leaves the document, even to be put back elsewhere.
    const removals = new MutationObserver(() => {});
    removals.observe(document.body, { childList: true, subtree: true });
    const draggedSlot = handle("Alpha").closest("[data-row]")!.parentElement;
    fireEvent.pointerDown(handle("Alpha"), pointer(20));
    expect(handle("Alpha")).toHaveAttribute("aria-pressed", "true");
    fireEvent.pointerMove(handle("Alpha"), pointer(50));
    expect(shownOrder()).toEqual(["Bravo", "Alpha", "Charlie"]);
    fireEvent.pointerMove(handle("Alpha"), pointer(window.innerHeight - 10));
    expect(shownOrder()).toEqual(["Bravo", "Charlie", "Alpha"]);
    expect(scrollBy).toHaveBeenLastCalledWith({ top: 16, behavior: "instant" });
    fireEvent.pointerMove(handle("Alpha"), pointer(10));
    expect(scrollBy).toHaveBeenLastCalledWith({ top: -16, behavior: "instant" });
    fireEvent.pointerMove(handle("Alpha"), pointer(70, { pointerId: 9 }));
    expect(shownOrder()).toEqual(["Alpha", "Bravo", "Charlie"]);
    fireEvent.pointerMove(handle("Alpha"), pointer(100));
    const removed = removals.takeRecords().flatMap((record) => [...record.removedNodes]);
    expect(removed.some((node) => node.contains(draggedSlot))).toBe(false);
    expect(documentOrder()).toEqual(["Alpha", "Bravo", "Charlie"]);
    expect(shownOrder()).toEqual(["Bravo", "Charlie", "Alpha"]);
    fireEvent.pointerUp(handle("Alpha"), pointer(100));
    fireEvent.lostPointerCapture(handle("Alpha"), pointer(100));
    removals.disconnect();
    expect(handle("Alpha")).toHaveAttribute("aria-pressed", "false");
    expect(documentOrder()).toEqual(["Bravo", "Charlie", "Alpha"]);
    await waitFor(() => expect(refreshed).toHaveBeenCalledTimes(1));
    expect(saveOrder).toHaveBeenCalledTimes(1);
    expect(saveOrder).toHaveBeenCalledWith([1, 2, 3]);
  });

  it("draws again only the rows whose place changed when a row moves", async () => {
    const drawn: string[] = [];
    const saveOrder = vi.fn(async (ids: number[]) => ids.map((id) => ({ id })));
    renderWithClient(
      <ReorderableProjectList
        items={entries}
        order={itemOrder(saveOrder)}
        renderItem={(entry, handles) => {
          drawn.push(entry.title);
          return <button type="button" onClick={() => handles.onMove(1)}>{`Down ${entry.title}`}</button>;
        }}
      />,
    );
    drawn.length = 0;
    fireEvent.click(screen.getByRole("button", { name: "Down Alpha" }));
    expect(drawn.sort()).toEqual(["Alpha", "Bravo"]);
    await waitFor(() => expect(saveOrder).toHaveBeenCalledTimes(1));
  });

  it("restores the order from before a cancelled drag or Escape, and ignores a right-button press", () => {
    const saveOrder = vi.fn(async (ids: number[]) => ids.map((id) => ({ id })));
    renderList(saveOrder);
    fireEvent.pointerDown(handle("Alpha"), pointer(20));
    fireEvent.pointerMove(handle("Alpha"), pointer(110));
    expect(shownOrder()).toEqual(["Bravo", "Charlie", "Alpha"]);
    fireEvent.pointerCancel(handle("Alpha"), pointer(110));
    expect(shownOrder()).toEqual(["Alpha", "Bravo", "Charlie"]);

    fireEvent.pointerDown(handle("Alpha"), pointer(20));
    fireEvent.pointerMove(handle("Alpha"), pointer(110));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(shownOrder()).toEqual(["Alpha", "Bravo", "Charlie"]);
    fireEvent.pointerUp(handle("Alpha"), pointer(110));

    fireEvent.pointerDown(handle("Alpha"), pointer(20, { button: 2 }));
    fireEvent.pointerMove(handle("Alpha"), pointer(110));
    fireEvent.pointerUp(handle("Alpha"), pointer(110));
    expect(shownOrder()).toEqual(["Alpha", "Bravo", "Charlie"]);
    expect(saveOrder).not.toHaveBeenCalled();
  });

  it("runs quick saves in order and lets only the newest change the order", async () => {
    const first = deferred<Array<{ id: number }>>();
    const second = deferred<Array<{ id: number }>>();
    const saveOrder = vi.fn().mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    renderList(saveOrder);
    fireEvent.click(screen.getByRole("button", { name: "Down Alpha" }));
    fireEvent.click(screen.getByRole("button", { name: "Down Alpha" }));
    expect(shownOrder()).toEqual(["Bravo", "Charlie", "Alpha"]);
    expect(screen.getByRole("status")).toHaveTextContent("Saving project item order.");
    await waitFor(() => expect(saveOrder).toHaveBeenCalledTimes(1));
    await act(async () => first.reject(new Error("Stale order")));
    await waitFor(() => expect(saveOrder).toHaveBeenCalledTimes(2));
    expect(saveOrder).toHaveBeenLastCalledWith([1, 2, 3]);
    expect(shownOrder()).toEqual(["Bravo", "Charlie", "Alpha"]);
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    await act(async () => second.resolve([{ id: 1 }, { id: 2 }, { id: 3 }]));
    await waitFor(() => expect(screen.queryByRole("status")).not.toBeInTheDocument());
  });

  it.each([
    [new Error("Every item must belong to this section, once."), "Every item must belong to this section, once."],
    [new Error(""), "Project item order could not be saved."],
  ])("falls back to the service's order with the message of a failed save (%#)", async (failure, text) => {
    const refreshed = renderList(vi.fn().mockRejectedValue(failure), { refreshFails: true });
    fireEvent.click(screen.getByRole("button", { name: "Down Alpha" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(shownOrder()).toEqual(["Alpha", "Bravo", "Charlie"]);
    await waitFor(() => expect(screen.queryByRole("status")).not.toBeInTheDocument());
    expect(refreshed).toHaveBeenCalledWith({ queryKey: projectItemKeys.all });
  });

  describe("a long list", () => {
    const many = Array.from({ length: 200 }, (_, index) => ({ id: index + 1, position: index + 1, title: `Row ${index + 1}` }));

    function renderLong(saveOrder: SaveOrder, pinnedIds: number[] = []) {
      // Rows stand at 40-pixel steps by their place in the whole list, rendered or not.
      vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(ROW_HEIGHT);
      vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
        const place = Number(this.parentElement?.dataset.index ?? -1);
        return {
          top: place * ROW_HEIGHT,
          height: ROW_HEIGHT,
          bottom: (place + 1) * ROW_HEIGHT,
          left: 0,
          right: 100,
          width: 100,
          x: 0,
          y: place * ROW_HEIGHT,
          toJSON: () => ({}),
        };
      });
      renderWithClient(
        <ReorderableProjectList
          items={many}
          order={itemOrder(saveOrder)}
          pinnedIds={pinnedIds}
          renderItem={(entry, handles) => (
            <div data-row={entry.title}>
              <button type="button" aria-label={`Drag ${entry.title}`} {...handles.dragHandleProps} />
            </div>
          )}
        />,
      );
    }

    it("renders the rows near the window and the pinned row, not all", async () => {
      renderLong(vi.fn(), [150]);
      await waitFor(() => expect(shownOrder()).toContain("Row 1"));
      expect(shownOrder()).toContain("Row 150");
      expect(shownOrder().length).toBeLessThan(60);
    });

    it("drops a row dragged below the rendered rows just after them, never at a far pinned row", async () => {
      const saveOrder = vi.fn(async (ids: number[]) => ids.map((id) => ({ id })));
      renderLong(saveOrder, [150]);
      await waitFor(() => expect(shownOrder()).toContain("Row 1"));
      const lastRendered = Math.max(
        ...shownOrder()
          .filter((title) => title !== "Row 150")
          .map((title) => Number(title!.slice(4))),
      );
      const removals = new MutationObserver(() => {});
      removals.observe(document.body, { childList: true, subtree: true });
      const draggedRow = handle("Row 1").closest("[data-row]")!;
      fireEvent.pointerDown(handle("Row 1"), pointer(20));
      fireEvent.pointerMove(handle("Row 1"), pointer((lastRendered + 3) * ROW_HEIGHT));
      // Moved far down, the dragged row's element stays where it was in the document (its handle keeps the pointer).
      expect(removals.takeRecords().some((record) => [...record.removedNodes].some((node) => node.contains(draggedRow)))).toBe(
        false,
      );
      removals.disconnect();
      fireEvent.pointerUp(handle("Row 1"), pointer((lastRendered + 3) * ROW_HEIGHT));
      await waitFor(() => expect(saveOrder).toHaveBeenCalledTimes(1));
      expect(saveOrder.mock.calls[0][0].indexOf(1)).toBe(lastRendered);
    });
  });
});
