import { createPageRenderer, type PdfDocumentLike, type PdfPageLike } from "./pageRendering";

/** A fake renderer whose renders finish only when the test settles them, recording what was drawn. */
function fakePdf(pageCount: number) {
  const log: string[] = [];
  const pending: { page: number; settle: () => void; fail: (reason: unknown) => void; cancelled: boolean }[] = [];
  let drawing = 0;
  let mostAtOnce = 0;
  const page = (number: number): PdfPageLike => ({
    getViewport: ({ scale }) => ({ width: 100 * scale, height: 200 * scale }),
    render: () => {
      drawing += 1;
      mostAtOnce = Math.max(mostAtOnce, drawing);
      log.push(`start ${number}`);
      let settle = () => undefined as void;
      let fail: (reason: unknown) => void = () => undefined;
      const promise = new Promise<void>((resolve, reject) => {
        settle = resolve;
        fail = reject;
      }).finally(() => {
        drawing -= 1;
        log.push(`end ${number}`);
      });
      const entry = { page: number, settle, fail, cancelled: false };
      pending.push(entry);
      return {
        promise,
        cancel: () => {
          entry.cancelled = true;
          fail(new Error("cancelled"));
        },
      };
    },
  });
  const pdf: PdfDocumentLike = { numPages: pageCount, getPage: async (number) => page(number), destroy: () => undefined };
  return { pdf, log, pending, mostAtOnce: () => mostAtOnce };
}

function canvasWithContext() {
  const canvas = document.createElement("canvas");
  vi.spyOn(canvas, "getContext").mockReturnValue({} as unknown as ReturnType<HTMLCanvasElement["getContext"]>);
  return canvas;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => vi.restoreAllMocks());

describe("createPageRenderer", () => {
  it("sizes the canvas to the viewport at the scale and reports a drawn page", async () => {
    const { pdf, pending } = fakePdf(1);
    const canvas = canvasWithContext();
    const renderer = createPageRenderer();
    const drawn = renderer.render(pdf, 1, 2.6, () => canvas);
    await flush();
    pending[0].settle();
    expect(await drawn).toBe("drawn");
    expect([canvas.width, canvas.height]).toEqual([260, 520]);
  });

  it("pressing Next twice quickly draws page 3 only after page 2's render settled, never two at once", async () => {
    const { pdf, log, pending, mostAtOnce } = fakePdf(3);
    const canvas = canvasWithContext();
    const renderer = createPageRenderer();
    const first = renderer.render(pdf, 1, 1.3, () => canvas);
    await flush();
    pending[0].settle();
    expect(await first).toBe("drawn");
    const second = renderer.render(pdf, 2, 1.3, () => canvas);
    await flush();
    expect(log.at(-1)).toBe("start 2");
    const third = renderer.render(pdf, 3, 1.3, () => canvas);
    expect(pending[1].cancelled).toBe(true);
    expect(await second).toBe("superseded");
    await flush();
    expect(log).toEqual(["start 1", "end 1", "start 2", "end 2", "start 3"]);
    pending[2].settle();
    expect(await third).toBe("drawn");
    expect(mostAtOnce()).toBe(1);
  });

  it("a request superseded before its page arrives draws nothing", async () => {
    const { pdf, log, pending } = fakePdf(3);
    const canvas = canvasWithContext();
    const renderer = createPageRenderer();
    const outcomes = [
      renderer.render(pdf, 2, 1.3, () => canvas),
      renderer.render(pdf, 3, 1.3, () => canvas),
      renderer.render(pdf, 3, 2.6, () => canvas),
    ];
    await flush();
    pending.at(-1)!.settle();
    expect(await Promise.all(outcomes)).toEqual(["superseded", "superseded", "drawn"]);
    expect(log).toEqual(["start 3", "end 3"]);
    expect(canvas.width).toBe(260);
  });

  it("reports a failed render, and the next page still draws", async () => {
    const { pdf, pending } = fakePdf(2);
    const canvas = canvasWithContext();
    const renderer = createPageRenderer();
    const broken = renderer.render(pdf, 1, 1.3, () => canvas);
    await flush();
    pending[0].fail(new Error("bad page"));
    expect(await broken).toBe("failed");
    const next = renderer.render(pdf, 2, 1.3, () => canvas);
    await flush();
    pending[1].settle();
    expect(await next).toBe("drawn");
  });

  it("fails without a 2D context, stops without a canvas, and stop() supersedes the running render", async () => {
    const { pdf, pending } = fakePdf(2);
    const renderer = createPageRenderer();
    const bare = document.createElement("canvas");
    vi.spyOn(bare, "getContext").mockReturnValue(null);
    expect(await renderer.render(pdf, 1, 1.3, () => bare)).toBe("failed");
    expect(await renderer.render(pdf, 1, 1.3, () => null)).toBe("superseded");
    const canvas = canvasWithContext();
    const running = renderer.render(pdf, 2, 1.3, () => canvas);
    await flush();
    renderer.stop();
    expect(pending[0].cancelled).toBe(true);
    expect(await running).toBe("superseded");
  });
});
