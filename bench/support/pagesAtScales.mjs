// A Chromium benchmark's runner: each page measured at each scale of the grown
// business, for each build.
import { growBusiness } from "./businessGrowth.mjs";
import { benchNumbers, benchOption, runBench, signIn, withBenchBuilds } from "./pageBench.mjs";

/**
 * A Chromium benchmark of pages at each scale of the grown business (--scales,
 * by default 1,10) and for each build (--builds name=DIR,…, or this tree's
 * interface built afresh): `measure(browser, origin, token, address)` gives
 * each page's line, or throws, and the line says why it failed.
 *
 * @param {{ name: string, port: number, pages: string, heading: (scale: number) => string, measure: (browser: import("playwright-core").Browser, origin: string, token: string, address: string) => Promise<string> }} options
 */
export function measurePagesAtScales({ name, port, pages, heading, measure }) {
  const scales = benchNumbers("scales", [1, 10]);
  const addresses = benchOption("pages", pages).split(",");
  runBench(() =>
    withBenchBuilds({ name, port, controls: true }, async ({ server, origin, browser, builds, serve }) => {
      for (const [build, dir] of builds ?? [["", null]]) {
        if (dir) await serve(dir);
        for (const scale of scales) {
          await growBusiness(origin, server.store, scale);
          const token = await signIn(origin);
          console.log(`\n${build || "this build"}, ${heading(scale)}`);
          for (const address of addresses) {
            const line = await measure(browser, origin, token, address).catch(
              (error) => `failed: ${String(error.message).split("\n")[0].slice(0, 80)}`,
            );
            console.log(`  ${address.padEnd(22)} ${line}`);
          }
        }
      }
    }),
  );
}
