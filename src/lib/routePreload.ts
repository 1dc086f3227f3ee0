/**
 * The route table registers here how to load a page's module ahead of its
 * navigation, so that a page about to send the user elsewhere (a conversion
 * that ends on the new project) can start the next page's code while its own
 * request runs, without importing another feature.
 */
const preloads = new Map<string, () => Promise<unknown>>();

export function registerRoutePreload(path: string, preload: () => Promise<unknown>): void {
  preloads.set(path, preload);
}

/** Starts loading the module of the page at `path`, when the route table named one; a failure waits for the navigation. */
export function preloadRoute(path: string): void {
  preloads
    .get(path)?.()
    .catch(() => undefined);
}
