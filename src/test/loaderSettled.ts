import type { LoaderFunction } from "react-router";

/**
 * Whether a route's loader has settled `ms` after the route was chosen: a
 * route waiting for modules that never arrive has not.
 */
export async function loaderSettledWithin(loader: LoaderFunction, ms = 20): Promise<boolean> {
  let settled = false;
  void Promise.resolve(loader({} as never, undefined)).then(() => (settled = true));
  await new Promise((resolve) => setTimeout(resolve, ms));
  return settled;
}
