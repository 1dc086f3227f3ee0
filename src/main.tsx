/**
 * Entry module of the web interface. Module load runs, in this order: the API
 * module resolves its base URL, the token store reads the stored token, the
 * router is created, the dark theme is applied, the query cache is created;
 * then the boot renders.
 */
import "./styles/index.css";
import "./lib/api";
import "./lib/tokenStore";
import { router } from "./app/router";
import { applyTheme } from "./lib/navigation/appearance";
import { appQueryClient } from "./lib/queryClient";
import { bootApplication } from "./app/boot";

export { APP_VERSION } from "./lib/appVersion";

applyTheme("dark");
void bootApplication({ queryClient: appQueryClient, router });
