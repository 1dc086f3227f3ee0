// The service's clock. Tests can move it (and freeze it) so that seeded
// schedules, due dates and ages mean the same on any day the tests run.
export class ServiceClock {
  constructor() {
    this.reset();
  }

  /** Back to the real time. */
  reset() {
    this.offsetMs = 0;
    this.frozenAtMs = null;
  }

  nowMs() {
    return this.frozenAtMs ?? Date.now() + this.offsetMs;
  }

  now() {
    return new Date(this.nowMs());
  }

  /** From now on the clock reads `instantMs`, then runs on (or stands still when frozen). */
  set(instantMs, { frozen = false } = {}) {
    this.offsetMs = instantMs - Date.now();
    this.frozenAtMs = frozen ? instantMs : null;
  }

  describe() {
    return {
      now: this.now().toISOString(),
      frozen: this.frozenAtMs !== null,
      offset_ms: this.frozenAtMs === null ? this.offsetMs : null,
    };
  }
}
