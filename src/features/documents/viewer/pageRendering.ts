// Draws PDF pages into one canvas, one render at a time: a new request cancels
// the render in progress and waits until it has settled before drawing, and a
// request superseded meanwhile draws nothing.

export interface RenderTaskLike {
  promise: Promise<unknown>;
  cancel(): void;
}

export interface PdfPageLike {
  getViewport(options: { scale: number }): { width: number; height: number };
  render(options: { canvasContext: CanvasRenderingContext2D; canvas: HTMLCanvasElement; viewport: unknown }): RenderTaskLike;
}

export interface PdfDocumentLike {
  numPages: number;
  getPage(pageNumber: number): Promise<PdfPageLike>;
  destroy(): Promise<void> | void;
}

export type RenderOutcome = "drawn" | "failed" | "superseded";

export interface PageRenderer {
  render(pdf: PdfDocumentLike, pageNumber: number, scale: number, canvas: () => HTMLCanvasElement | null): Promise<RenderOutcome>;
  /** Supersedes every pending request and cancels the running render (the viewer going away). */
  stop(): void;
}

export function createPageRenderer(): PageRenderer {
  let generation = 0;
  let running: RenderTaskLike | null = null;

  return {
    async render(pdf, pageNumber, scale, canvasOf) {
      const mine = ++generation;
      const superseded = () => mine !== generation;
      running?.cancel();
      try {
        const page = await pdf.getPage(pageNumber);
        // Whatever runs now was started before this request; let it settle, its failure does not matter.
        while (running) {
          const previous = running;
          await previous.promise.catch(() => undefined);
          if (running === previous) running = null;
        }
        const canvas = canvasOf();
        if (superseded() || !canvas) return "superseded";
        const viewport = page.getViewport({ scale });
        const context = canvas.getContext("2d");
        if (!context) return "failed";
        canvas.width = viewport.width;
        canvas.height = viewport.height;
        const task = page.render({ canvasContext: context, canvas, viewport });
        running = task;
        await task.promise;
        return superseded() ? "superseded" : "drawn";
      } catch {
        return superseded() ? "superseded" : "failed";
      }
    },
    stop() {
      generation += 1;
      running?.cancel();
    },
  };
}
