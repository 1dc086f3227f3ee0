/**
 * The application, loaded by the entry module once the first reads are on
 * their way. Module load runs, in this order: the router is created, the dark
 * theme is applied; then the boot renders with the query cache the entry made.
 */
import { router } from "./router";
import { applyTheme } from "../lib/navigation/appearance";
import { appQueryClient } from "../lib/queryClient";
import { bootApplication } from "./boot";
import { markStartup } from "../lib/startupMarks";

markStartup("application");

applyTheme("dark");
void bootApplication({ queryClient: appQueryClient, router });
