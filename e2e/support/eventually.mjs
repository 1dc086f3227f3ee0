// Polls an asynchronous read until its value is accepted, for states the page
// or the stand-in reach in their own time.

/** Reads until `accept(value)` holds and returns that value; throws with the last value on time-out. */
export async function eventually(read, accept, { timeoutMs = 10_000, message = "condition" } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (accept(value)) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${message}: ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}
