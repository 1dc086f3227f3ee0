// Leads benchmark: how long the leads page takes to draw after the service's
// list answer, and to draw again after a keystroke in the search box or a
// press of a section header, with the seeded pipeline (about 400 leads, the
// yardstick) and with 5,000 more leads of every status added through the
// stand-in's leads growth control. Measured in Debian's Chromium and, when a
// desktop build for the same API address is at hand, in the desktop shell.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 make client   (once, for the desktop shell)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18741/api/v1 node bench/leads/run.mjs [--grow 5000] [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL (default 18741) and
// serves an interface built for it. A measurement, not a test.
import { msCell as ms, runGrownListInShellAndChromium } from "../support/shellAndChromium.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

runGrownListInShellAndChromium({
  name: "leads",
  title: "Leads page",
  link: "/app/leads",
  probe: PAGE_PROBE,
  answered: /^\/api\/v1\/leads(\?|$)/,
  growRoute: "/api/v1/__test__/leads/grow",
  grow: 5000,
  port: 18741,
  keys: ["draw", "received", "search", "toggle"],
  header: "where          |  leads |  drawn | draw after answer | after receipt  | search key | section toggle",
  row: (where, _grown, figures) =>
    `${where.padEnd(14)} | ${String(figures.total).padStart(6)} | ${String(figures.listed).padStart(6)} | ${ms(figures.draw, 17)} | ${ms(figures.received, 16)} | ${ms(figures.search, 12)} | ${ms(figures.toggle, 14)}`,
});
