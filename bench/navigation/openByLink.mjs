// How the return benchmarks open a page: in the page, through its sidebar link.
// Chromium's side calls it through Playwright; the shell's probes carry its
// source (`${openByLink}`), as WebDriver runs a script's text.

/** In the page: clicks `link`; ms until the first frame on its address with a page heading. */
export function openByLink(link) {
  const anchor = /** @type {HTMLAnchorElement} */ (document.querySelector(link));
  const target = new URL(anchor.href).pathname;
  const clickAt = performance.now();
  anchor.click();
  return new Promise((resolve) => {
    const look = () =>
      location.pathname === target && document.querySelector("main h1")
        ? resolve(performance.now() - clickAt)
        : requestAnimationFrame(look);
    requestAnimationFrame(look);
  });
}
