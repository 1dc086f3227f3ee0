import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";
import { testFilesByIsolation } from "./web-build/testIsolation.ts";
import { versionRecordPlugin } from "./web-build/versionRecord.ts";

// The service base URL is a build setting shared with the native shell
// (see the Makefile). Local builds talk to the stand-in on loopback.
const apiBaseUrl = process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1";
// Inside the desktop shell a loopback base URL is used only when this is "true".
const allowLocalApi = process.env.VELMORA_ALLOW_LOCAL_API ?? "false";
// The service's public domain, named in the footer of printed customer documents.
const publicDomain = process.env.VELMORA_PUBLIC_DOMAIN ?? "velmora.app";

// Only Vitest needs the split of the test files; a build reads none of them.
const testFiles = process.env.VITEST
  ? testFilesByIsolation(fileURLToPath(new URL("./", import.meta.url)))
  : { shared: [], isolated: [] };

export default defineConfig({
  plugins: [react(), tailwindcss(), versionRecordPlugin()],
  // "@/x" is src/x (the same mapping as tsconfig.json's paths), for the app and its tests.
  resolve: {
    alias: [{ find: /^@\//, replacement: fileURLToPath(new URL("./src/", import.meta.url)) }],
  },
  define: {
    __VELMORA_API_BASE_URL__: JSON.stringify(apiBaseUrl),
    __VELMORA_ALLOW_LOCAL_API__: JSON.stringify(allowLocalApi),
    __VELMORA_PUBLIC_DOMAIN__: JSON.stringify(publicDomain),
  },
  build: {
    outDir: "dist-windows",
    emptyOutDir: true,
    assetsDir: "app-assets",
    // The module manifest (.vite/manifest.json) ships with the embedded interface.
    manifest: true,
    sourcemap: false,
  },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["src/test/setup.ts"],
    // Interaction tests run several seconds on a loaded two-core machine.
    testTimeout: 20000,
    // Most files share a worker (one window, one load of the libraries) with
    // the files before them; files that replace modules or globals get a fresh
    // one each (see web-build/testIsolation.ts). Shared workers are processes:
    // Node applies a device zone set through vi.stubEnv("TZ", …) only in a
    // process's main thread, and in a worker thread it would be silently ignored.
    projects: [
      { extends: true, test: { name: "shared", include: testFiles.shared, isolate: false, pool: "forks" } },
      { extends: true, test: { name: "isolated", include: testFiles.isolated, isolate: true } },
    ],
  },
});
