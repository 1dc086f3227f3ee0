import { useRef } from "react";
import { render } from "@testing-library/react";
import { trackCount, useWidgetPlacement } from "./useWidgetPlacement";

let observerCallback: ResizeObserverCallback | null = null;
class FakeResizeObserver {
  constructor(callback: ResizeObserverCallback) {
    observerCallback = callback;
  }
  observe() {}
  disconnect() {
    observerCallback = null;
  }
}

const frames: FrameRequestCallback[] = [];
const HEIGHTS: Record<string, number> = { a: 100, b: 120, c: 120, d: 100 };

function Grid({ ids, setupKey }: { ids: string[]; setupKey: string }) {
  const ref = useRef<HTMLDivElement>(null);
  useWidgetPlacement(ref, setupKey);
  return (
    <div ref={ref} data-dashboard-grid="" data-testid="grid" style={{ height: "7px" }}>
      {ids.map((id) => (
        <article key={id} data-dashboard-widget-id={id} style={{ top: "3px" }} />
      ))}
    </div>
  );
}

beforeEach(() => {
  frames.length = 0;
  vi.stubGlobal("ResizeObserver", FakeResizeObserver);
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => frames.push(callback));
  vi.stubGlobal("cancelAnimationFrame", vi.fn());
  vi.spyOn(window, "getComputedStyle").mockReturnValue({
    gridTemplateColumns: "200px 200px",
    columnGap: "16px",
  } as CSSStyleDeclaration);
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(416);
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
    return { height: HEIGHTS[this.dataset.dashboardWidgetId ?? ""] ?? 0 } as DOMRect;
  });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const styleOf = (element: Element) => (element as HTMLElement).style;

describe("useWidgetPlacement", () => {
  it("places the cards in columns before paint and restores every inline style on tear-down", () => {
    const { getByTestId, unmount } = render(<Grid ids={["a", "b", "c", "d"]} setupKey="a b c d" />);
    const grid = getByTestId("grid");
    const cards = [...grid.children];
    expect(cards.map((card) => [styleOf(card).left, styleOf(card).top, styleOf(card).width, styleOf(card).position])).toEqual([
      ["0px", "0px", "200px", "absolute"],
      ["216px", "0px", "200px", "absolute"],
      ["0px", "116px", "200px", "absolute"],
      ["216px", "136px", "200px", "absolute"],
    ]);
    expect([styleOf(grid).height, styleOf(grid).position]).toEqual(["236px", "relative"]);

    unmount();
    expect(cards.map((card) => [styleOf(card).left, styleOf(card).top, styleOf(card).width, styleOf(card).position])).toEqual(
      cards.map(() => ["", "3px", "", ""]),
    );
    expect([styleOf(grid).height, styleOf(grid).position]).toEqual(["7px", ""]);
  });

  it("schedules one placement per frame for any number of reports, and none for the grid's own height", () => {
    const { getByTestId } = render(<Grid ids={["a", "b"]} setupKey="a b" />);
    const grid = getByTestId("grid");
    const report = (...targets: Element[]) =>
      observerCallback?.(
        targets.map((target) => ({ target }) as ResizeObserverEntry),
        {} as ResizeObserver,
      );

    report(grid);
    expect(frames).toHaveLength(0);
    report(grid.children[0], grid.children[1]);
    report(grid.children[1]);
    window.dispatchEvent(new Event("resize"));
    expect(frames).toHaveLength(1);

    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(300);
    HEIGHTS.a = 150;
    frames.shift()?.(0);
    expect(styleOf(grid.children[0]).width).toBe("142px");
    expect(styleOf(grid).height).toBe("150px");
    report(grid);
    expect(frames).toHaveLength(0);
    HEIGHTS.a = 100;
  });

  it.each([
    ["stretched cards", "stretch", 200, false],
    ["top-aligned cards of their column's width", "flex-start", 200, true],
    ["top-aligned cards of another width", "start", 180, false],
  ])(
    "places %s the same (align-items %s, %i px wide in flow, measured there: %s)",
    (_name, alignItems, inFlowWidth, measuredInFlow) => {
      vi.spyOn(window, "getComputedStyle").mockReturnValue({
        gridTemplateColumns: "200px 200px",
        columnGap: "16px",
        alignItems,
      } as CSSStyleDeclaration);
      const reads: string[] = [];
      vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
        reads.push(this.style.position);
        const inFlow = this.style.position !== "absolute";
        return { width: inFlow ? inFlowWidth : 200, height: HEIGHTS[this.dataset.dashboardWidgetId ?? ""] ?? 0 } as DOMRect;
      });
      const { getByTestId } = render(<Grid ids={["a", "b", "c", "d"]} setupKey="a b c d" />);
      const grid = getByTestId("grid");

      // Every card is measured once out of flow, unless all could be measured in the grid's flow.
      expect(reads.filter((position) => position === "absolute")).toHaveLength(measuredInFlow ? 0 : 4);
      expect([...grid.children].map((card) => [styleOf(card).left, styleOf(card).top])).toEqual([
        ["0px", "0px"],
        ["216px", "0px"],
        ["0px", "116px"],
        ["216px", "136px"],
      ]);
      expect(styleOf(grid).height).toBe("236px");
    },
  );

  it("leaves the grid alone without a size observer", () => {
    vi.stubGlobal("ResizeObserver", undefined);
    const { getByTestId } = render(<Grid ids={["a"]} setupKey="a" />);
    expect(styleOf(getByTestId("grid").children[0]).position).toBe("");
  });
});

describe("trackCount", () => {
  it.each([
    ["200px 200px 200px", 3],
    ["416px", 1],
    ["none", 1],
    ["", 1],
    ["  100px   100px ", 2],
  ])("counts %j as %i", (template, count) => {
    expect(trackCount(template)).toBe(count);
  });
});
