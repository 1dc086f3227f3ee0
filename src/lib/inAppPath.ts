/**
 * Addresses that the service sends for the interface to follow (`url` of a
 * computed fact or a search result) are followed only when they are paths of
 * this interface: one leading "/", not "//" or "/\" (which browsers read as
 * another host), and no control characters (which browsers drop, so "/\t/x"
 * would become "//x"). Anything else gives null: no navigation, no link.
 */
export function inAppPath(url: unknown): string | null {
  if (typeof url !== "string" || !url.startsWith("/")) return null;
  if (url[1] === "/" || url[1] === "\\") return null;
  // eslint-disable-next-line no-control-regex -- control characters are what this looks for
  if (/[\u0000-\u001f\u007f]/.test(url)) return null;
  return url;
}
