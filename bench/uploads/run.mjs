// Employee paperwork upload benchmark in Debian's Chromium with the built
// interface and the stand-in: a 5 MB PDF (5,242,880 bytes, the largest file
// allowed) is chosen in the "Upload Paperwork" dialog and timed from the press
// on "Upload" to the service's answer: the file read whole into a data URL and
// sent inside the JSON body. Yardstick: the same page posting the same body,
// already encoded, with a plain fetch (the send alone). Target 1 s (median).
//
//   node bench/uploads/run.mjs [--runs 5]
//
// It builds the interface into a temporary folder first. A measurement, not a test.
import {
  benchOption,
  medianMaxCell as cell,
  median,
  runBench,
  signedInContext,
  signIn,
  withPageBench,
} from "../support/pageBench.mjs";
import { chooseOption } from "../../e2e/support/windowedSelect.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 1000;
const SIZE = 5 * 1024 * 1024;
const USER_ID = "usr_demo_crew2";
const PDF = {
  name: "Scanned packet.pdf",
  mimeType: "application/pdf",
  buffer: Buffer.concat([Buffer.from("%PDF-1.4\n"), Buffer.alloc(SIZE - 9, 0x41)]),
};

// In the page: when "Upload" was pressed and when the upload's answer arrived.
const PAGE_PROBES = () => {
  window.__pressedAt = 0;
  window.__answeredAt = 0;
  document.addEventListener(
    "click",
    (event) => {
      if (event.target instanceof Element && event.target.closest("button")?.textContent?.trim() === "Upload")
        window.__pressedAt = performance.now();
    },
    { capture: true },
  );
  const originalFetch = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (init?.method === "POST" && /\/paperwork$/.test(String(input))) window.__answeredAt = performance.now();
    return response;
  };
};

async function measure(browser, origin) {
  const uploads = [];
  const sends = [];
  const token = await signIn(origin);
  for (let run = 0; run < RUNS; run += 1) {
    const context = await signedInContext(browser, origin, token, { probes: [PAGE_PROBES] });
    const page = await context.newPage();
    await page.goto("/app/employees");
    await chooseOption(page, "Employee", "Eli Employee — Employee");
    await page.getByRole("button", { name: "Upload Paperwork" }).click();
    const dialog = page.getByRole("dialog", { name: "Upload Paperwork" });
    await dialog.getByLabel("File").setInputFiles(PDF);
    await dialog.getByRole("button", { name: "Upload", exact: true }).click();
    await dialog.waitFor({ state: "detached", timeout: 60_000 });
    uploads.push(await page.evaluate(() => window.__answeredAt - window.__pressedAt));

    sends.push(
      await page.evaluate(
        async ({ size, userId, token }) => {
          const bytes = new Uint8Array(size).fill(0x41);
          bytes.set([0x25, 0x50, 0x44, 0x46, 0x2d]);
          let binary = "";
          for (let offset = 0; offset < bytes.length; offset += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(offset, offset + 0x8000));
          const body = JSON.stringify({
            document_type: "Other",
            filename: "yardstick.pdf",
            file_url: `data:application/pdf;base64,${btoa(binary)}`,
          });
          const started = performance.now();
          const response = await fetch(`/api/v1/employees/${encodeURIComponent(userId)}/paperwork`, {
            method: "POST",
            headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
            body,
          });
          await response.arrayBuffer();
          if (!response.ok) throw new Error(`the yardstick upload answered ${response.status}`);
          return performance.now() - started;
        },
        { size: SIZE, userId: USER_ID, token },
      ),
    );
    await context.close();
  }
  return { uploads, sends };
}

async function main() {
  await withPageBench({ name: "uploads" }, async ({ origin, browser }) => {
    const { uploads, sends } = await measure(browser, origin);
    console.log(`\nEmployee paperwork upload in Chromium, median (max) of ${RUNS} runs\n`);
    console.log(
      `5 MB PDF, "Upload" pressed to the service's answer (read, encode, send): ${cell(uploads)}   target ${TARGET_MS} ms`,
    );
    console.log(`  yardstick, the same body already encoded, sent with fetch:              ${cell(sends)}`);
    console.log(median(uploads) <= TARGET_MS ? "\nTarget met." : "\nTarget missed.");
  });
}

runBench(main);
