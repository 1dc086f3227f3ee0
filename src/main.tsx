/**
 * Entry module of the web interface, kept small so that it runs while the rest
 * of the application's code is still arriving. Module load runs, in this order:
 * the API module resolves its base URL, the token store reads the stored token,
 * the reads every signed-in page opens with start from that token (see
 * lib/entryReads), and on the dashboard the module that starts its reads loads;
 * then the application module loads, which creates the router, applies the dark
 * theme, creates the query cache and boots.
 */
import "./styles/index.css";
import "./lib/api";
import "./lib/tokenStore";
import { opensDashboard, startEntryReads } from "./lib/entryReads";

export { APP_VERSION } from "./lib/appVersion";

if (startEntryReads(window.location.pathname) && opensDashboard(window.location.pathname)) {
  // Without it the page still asks for its reads itself once its route is chosen.
  import("./app/dashboardEarlyReads").then(({ startDashboardReads }) => startDashboardReads()).catch(() => undefined);
}
import("./app/application").catch((error: unknown) => console.error("VELMORA could not load the application.", error));
