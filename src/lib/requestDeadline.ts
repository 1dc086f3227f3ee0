/**
 * The time limit of one request: a signal for the transport that fires when
 * the time is up (or when the caller's own signal fires), and a race that ends
 * the request's work at that moment even where the transport cannot stop at
 * once (a body already on its way).
 */
export class RequestDeadline {
  readonly signal: AbortSignal;
  private readonly controller = new AbortController();
  private readonly expired: Promise<never>;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private ranOut = false;
  private expire: (reason: unknown) => void = () => undefined;
  private readonly callerSignal: AbortSignal | null;
  private readonly forwardAbort = () => this.controller.abort(this.callerSignal?.reason);

  constructor(milliseconds: number, callerSignal?: AbortSignal | null) {
    this.signal = this.controller.signal;
    this.callerSignal = callerSignal ?? null;
    this.expired = new Promise<never>((_resolve, reject) => {
      this.expire = reject;
    });
    // Nobody may be racing when the time runs out (the answer already began).
    this.expired.catch(() => undefined);
    if (this.callerSignal?.aborted) this.forwardAbort();
    else this.callerSignal?.addEventListener("abort", this.forwardAbort, { once: true });
    this.timer = setTimeout(() => {
      const reason = new DOMException(`No answer within ${Math.round(milliseconds / 1000)} seconds.`, "TimeoutError");
      this.ranOut = true;
      this.expire(reason);
      this.controller.abort(reason);
    }, milliseconds);
  }

  /** True once the time ran out. */
  get timedOut(): boolean {
    return this.ranOut;
  }

  /** `work`, or the time-out's rejection should the time run out first. */
  race<T>(work: Promise<T>): Promise<T> {
    return Promise.race([work, this.expired]);
  }

  /** Stops the clock: what is left of the request has no limit. */
  stop(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
  }

  /** Stops the clock and lets go of the caller's signal. */
  end(): void {
    this.stop();
    this.callerSignal?.removeEventListener("abort", this.forwardAbort);
  }
}
