// Report photo and forms-page benchmark in Debian's Chromium with the built
// interface and the stand-in:
// - preparing a 12-megapixel photo (4000 × 3000 JPEG) for upload, from the
//   pick to the encoded 1920 × 1440 JPEG, beside the yardstick of decoding the
//   same file alone; target 500 ms (median of the runs);
// - drawing the Assigned list after the pending-report answer arrives, with the
//   seeded demo data and with 1,000 due reports of different forms; target 300 ms.
//
//   node bench/photos/run.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import fieldForms from "../../local-service/src/store/seed/fieldForms.mjs";
import { blockJpeg } from "../../local-service/src/shared/jpeg.mjs";
import {
  benchOption,
  CHANGE_PROBE,
  control,
  median,
  medianMaxCell as cell,
  runBench,
  settledAt,
  signedInContext,
  signIn,
  withPageBench,
} from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const PREPARE_TARGET_MS = 500;
const LIST_TARGET_MS = 300;
const DUE_REPORTS = 1000;
const PHOTO = {
  name: "site-12mp.jpg",
  mimeType: "image/jpeg",
  buffer: blockJpeg(4000, 3000, (x, y) => [(x * 7) % 256, (y * 5) % 256, (x + y) % 256]),
};

// In the page: when a photo was picked, when the canvas finished encoding it, and when the pending reports arrived.
const PAGE_PROBES = () => {
  window.__pickedAt = 0;
  window.__encodedAt = 0;
  window.__pendingAnsweredAt = 0;
  document.addEventListener(
    "change",
    (event) => {
      if (event.target instanceof HTMLInputElement && event.target.type === "file") window.__pickedAt = performance.now();
    },
    { capture: true },
  );
  const encode = HTMLCanvasElement.prototype.toDataURL;
  HTMLCanvasElement.prototype.toDataURL = function (...args) {
    const url = encode.apply(this, args);
    window.__encodedAt = performance.now();
    window.__encodedSize = `${this.width} × ${this.height}`;
    return url;
  };
  const originalFetch = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (/\/field-forms\/reports\?.*status=pending/.test(String(input))) {
      await response.clone().arrayBuffer();
      window.__pendingAnsweredAt = performance.now();
    }
    return response;
  };
};

async function openForms(browser, origin, probes) {
  const token = await signIn(origin);
  const context = await signedInContext(browser, origin, token, { probes });
  const page = await context.newPage();
  await page.goto("/app/forms?businessId=2");
  await page.getByRole("heading", { name: "Forms", level: 1 }).waitFor();
  return { context, page };
}

async function measurePreparation(browser, origin) {
  await control(origin, "POST", "/__control/reset");
  const prepared = [];
  const decoded = [];
  let size = "";
  for (let run = 0; run < RUNS; run += 1) {
    const { context, page } = await openForms(browser, origin, [PAGE_PROBES]);
    await page
      .getByRole("button", { name: /^End-Of-Day Report · / })
      .first()
      .click();
    await page.getByLabel("Choose Photo").setInputFiles(PHOTO);
    await page.getByText("Photo attached to this report.").waitFor({ timeout: 60_000 });
    const times = await page.evaluate(() => ({
      picked: window.__pickedAt,
      encoded: window.__encodedAt,
      size: window.__encodedSize,
    }));
    prepared.push(times.encoded - times.picked);
    size = times.size;
    // The yardstick: decoding the same file into an image, nothing else.
    decoded.push(
      await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
        const url = URL.createObjectURL(new Blob([bytes], { type: "image/jpeg" }));
        const started = performance.now();
        const image = new Image();
        image.src = url;
        await image.decode();
        const took = performance.now() - started;
        URL.revokeObjectURL(url);
        return took;
      }, PHOTO.buffer.toString("base64")),
    );
    await context.close();
  }
  return { prepared, decoded, size };
}

async function measureList(browser, server, origin, loaded) {
  await control(origin, "POST", "/__control/reset");
  if (loaded) fieldForms.grow(server.store, seedContext(server.store.now()), { count: DUE_REPORTS, customerId: 1 });
  const drawn = [];
  let rows = 0;
  for (let run = 0; run < RUNS; run += 1) {
    const { context, page } = await openForms(browser, origin, [PAGE_PROBES, [CHANGE_PROBE, true]]);
    await page.waitForFunction(() => window.__pendingAnsweredAt > 0);
    drawn.push((await settledAt(page)) - (await page.evaluate(() => window.__pendingAnsweredAt)));
    rows = await page.locator("details li button").count(); // the rows in view: the list draws only those
    await context.close();
  }
  return { drawn, rows };
}

async function main() {
  await withPageBench({ name: "photos", controls: true }, async ({ server, origin, browser }) => {
    const photo = await measurePreparation(browser, origin);
    const seeded = await measureList(browser, server, origin, false);
    const loaded = await measureList(browser, server, origin, true);
    console.log(`\nReport photos and the forms page in Chromium, median (max) of ${RUNS} runs\n`);
    console.log(
      `Preparing a 4000 × 3000 JPEG (${(PHOTO.buffer.length / 1e6).toFixed(1)} MB) to ${photo.size}: ${cell(photo.prepared)}   target ${PREPARE_TARGET_MS} ms`,
    );
    console.log(`  yardstick, decoding the same file alone:             ${cell(photo.decoded)}`);
    console.log(
      `Assigned list drawn after the answer, seeded (${seeded.rows} rows drawn):            ${cell(seeded.drawn)}   target ${LIST_TARGET_MS} ms`,
    );
    console.log(
      `Assigned list drawn after the answer, ${DUE_REPORTS} more due reports (${loaded.rows} rows drawn): ${cell(loaded.drawn)}   target ${LIST_TARGET_MS} ms`,
    );
    const met = median(photo.prepared) <= PREPARE_TARGET_MS && median(loaded.drawn) <= LIST_TARGET_MS;
    console.log(met ? "\nBoth targets met." : "\nA target was missed.");
  });
}

runBench(main);
