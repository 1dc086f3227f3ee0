// Who may talk to the stand-in. It listens on loopback only, but a web page on
// another site can still reach it through the user's browser: by a name that
// its own DNS points at 127.0.0.1 (rebinding), or by reading the test
// controls cross-origin. Both are refused here.

const LOOPBACK_NAMES = new Set(["127.0.0.1", "localhost", "[::1]"]);

/** The loopback origins of the server: the names it answers to, with its own port. */
export function loopbackOrigins(port) {
  return new Set([...LOOPBACK_NAMES].map((name) => `http://${name}:${port}`));
}

/** True when the Host header is a loopback name or address with the server's own port. */
export function isLoopbackHost(host, port) {
  if (typeof host !== "string") return false;
  return loopbackOrigins(port).has(`http://${host.toLowerCase()}`);
}

/**
 * True when a request may use the test controls: one without an Origin
 * (the tests' own HTTP client) or from the stand-in's own loopback origin.
 */
export function isOwnOrigin(origin, port) {
  return origin === undefined || loopbackOrigins(port).has(String(origin).toLowerCase());
}
