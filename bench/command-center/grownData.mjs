// The data the command-center benchmarks measure: the seed (the yardstick), or
// three more businesses and items up to a count across all six workspaces,
// and a signed-in page with every workspace shown grouped by business.
import { control, signIn, signedInContext } from "../support/pageBench.mjs";

const ADDED_BUSINESSES = ["Ridge Line Gutters", "Mesa Concrete", "Aspen Siding"];

async function api(origin, token, method, path, body) {
  const response = await fetch(`${origin}/api/v1${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path} answered ${response.status}`);
  return response.json();
}

/** Back to the seed; when `items` is given, three more businesses and items up to `items` in all. */
export async function prepareItems(origin, items) {
  await control(origin, "POST", "/__control/reset");
  if (items === undefined) return;
  const token = await signIn(origin);
  for (const name of ADDED_BUSINESSES)
    await api(origin, token, "POST", "/businesses", { name, icon: name.slice(0, 2).toUpperCase() });
  const seeded = (await api(origin, token, "GET", "/command-center/items?all_businesses=true")).length;
  await control(origin, "POST", "/api/v1/__test__/command-center/grow", { count: items - seeded });
}

/** A signed-in context whose "All" view shows the workspaces grouped by business. */
export async function groupedViewContext(browser, origin) {
  return signedInContext(browser, origin, await signIn(origin), {
    probes: [() => window.localStorage.setItem("project-velmora-command-center-all-view-mode", "grouped")],
  });
}
