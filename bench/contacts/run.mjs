// Contacts benchmark: how long the contacts list takes to draw after the
// service's answer, and to filter again after a change of letter (in the page)
// or of type (one request), with the seeded address book (about 400 contacts,
// the yardstick) and with 5,000 more added through the stand-in's contacts
// growth control. Measured in Debian's Chromium and, when a desktop build for
// the same API address is at hand, in the desktop shell through WebKitWebDriver.
// An answer's moment is when the stand-in finished sending it, so both runtimes'
// transports (fetch, the shell's native HTTP facility) count alike.
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 make desktop   (once, for the desktop shell)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18733/api/v1 node bench/contacts/run.mjs [--grow 5000] [--runs 3]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL (default 18733) and
// serves an interface built for it. A measurement, not a test.
import { msCell as ms, runGrownListInShellAndChromium } from "../support/shellAndChromium.mjs";
import { PAGE_PROBE } from "./pageProbe.mjs";

runGrownListInShellAndChromium({
  name: "contacts",
  title: "Contacts list",
  link: "/app/contacts",
  probe: PAGE_PROBE,
  answered: /^\/api\/v1\/contacts(\?|$)/,
  growRoute: "/api/v1/__test__/contacts/grow",
  grow: 5000,
  port: 18733,
  keys: ["listed", "draw", "letter", "type"],
  header: "where          | active | rendered | draw after answer | letter change | type change (with its request)",
  row: (where, _grown, book) =>
    `${where.padEnd(14)} | ${String(book.total).padStart(6)} | ${String(book.listed).padStart(8)} | ${ms(book.draw, 17)} | ${ms(book.letter, 13)} | ${ms(book.type, 12)}`,
});
