// Equipment benchmark: how long the register takes to draw with its five counts
// after the service's answer, and to draw again after a change of workspace or
// of view (each with its request), with the seeded register (about 60 records,
// the yardstick) and with 2,000 more added through the stand-in's equipment
// growth route. Measured in Debian's Chromium and, when a desktop build for the
// same API address is at hand, in the desktop shell through WebKitWebDriver.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 node bench/equipment/run.mjs [--grow 2000] [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL (default 18741) and
// serves an interface built for it. A measurement, not a test.
import { msCell as ms, runGrownListInShellAndChromium } from "../support/shellAndChromium.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

runGrownListInShellAndChromium({
  name: "equipment",
  title: "Equipment register",
  link: "/app/equipment",
  probe: PAGE_PROBE,
  answered: /^\/api\/v1\/equipment(\?|$)/,
  growRoute: "/api/v1/__test__/equipment/grow",
  grow: 2000,
  port: 18741,
  keys: ["draw", "workspace", "view"],
  header: "where          | grown  | listed | draw after answer | workspace change | view change (each with its request)",
  row: (where, grown, figures) =>
    `${where.padEnd(14)} | ${`+${grown}`.padStart(6)} | ${String(figures.listed).padStart(6)} | ${ms(figures.draw, 17)} | ${ms(figures.workspace, 16)} | ${ms(figures.view, 12)}`,
});
