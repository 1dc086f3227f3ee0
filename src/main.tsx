/**
 * Entry module of the web interface, kept small so that it runs while the rest
 * of the application's code is still arriving. Module load runs, in this order:
 * the API module resolves its base URL, the token store reads the stored token,
 * the reads every signed-in page opens with start from that token (see
 * lib/entryReads), and on the dashboard its reads are set to follow their
 * answers; then the application module loads, which creates the router, applies
 * the dark theme and boots. On the leads, the modules of the guard, the shell
 * and the page are asked for beside the application's.
 */
import "./styles/index.css";
import "./lib/api";
import "./lib/tokenStore";
import { opensDashboard, opensLeads, startEntryReads } from "./lib/entryReads";
import { markStartup } from "./lib/startupMarks";
import { startDashboardReads } from "./app/dashboardEarlyReads";
import { startLeadsModules } from "./app/leadsEarlyModules";

export { APP_VERSION } from "./lib/appVersion";

markStartup("entry");
const openingPath = window.location.pathname;
const signedIn = startEntryReads(openingPath);
if (signedIn && opensDashboard(openingPath)) {
  // Part of the entry rather than loaded beside the application: a module that
  // arrived with the application's ran only after the browser's work on that far
  // larger one, and the reads waited for it. Without it the page still asks for
  // its reads itself once its route is chosen.
  startDashboardReads().catch(() => undefined);
}
import("./app/application").catch((error: unknown) => console.error("VELMORA could not load the application.", error));
// The list is on its way (see lib/entryReads); the page's modules follow the application's.
if (signedIn && opensLeads(openingPath)) startLeadsModules();
