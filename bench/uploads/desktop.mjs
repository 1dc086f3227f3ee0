// Employee paperwork upload in the desktop shell (the real executable under
// Xvfb through WebKitWebDriver), the counterpart of run.mjs in Chromium: a
// 5 MB PDF (5,242,880 bytes) made in the page is chosen in the "Upload
// Paperwork" dialog and timed from the press on "Upload" to "Paperwork
// Uploaded": read whole, encoded as a data URL and sent through the shell's
// HTTP facility. Yardstick: the web view's own fetch sending the same body,
// already encoded. Target 1 s (median).
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18927/api/v1 make desktop   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18927/api/v1 node bench/uploads/desktop.mjs [--runs 5]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points. A measurement, not a test.
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { benchOption, DEMO_OWNER, medianMaxCell as cell, median, runBench, signIn } from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 1000;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18927/api/v1");

// In the page: one upload through the dialog, then the same body sent with the web view's fetch.
const UPLOAD_PROBE = String.raw`
const [apiBase, token] = args;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const button = (label) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === label);
const size = 5 * 1024 * 1024;
const bytes = new Uint8Array(size).fill(0x41);
bytes.set([0x25, 0x50, 0x44, 0x46, 0x2d]);
const file = new File([bytes], "Scanned packet.pdf", { type: "application/pdf" });
button("Upload Paperwork").click();
while (!document.querySelector("dialog[open] input[type=file]")) await sleep(20);
const input = document.querySelector("dialog[open] input[type=file]");
const transfer = new DataTransfer();
transfer.items.add(file);
input.files = transfer.files;
input.dispatchEvent(new Event("change", { bubbles: true }));
await sleep(50);
const pressedAt = performance.now();
button("Upload").click();
while (document.querySelector("dialog[open]")) {
  if (document.querySelector("dialog[open] [role=alert]")) throw new Error(document.querySelector("dialog[open] [role=alert]").textContent);
  await sleep(5);
}
const uploaded = performance.now() - pressedAt;

let binary = "";
for (let offset = 0; offset < bytes.length; offset += 0x8000) binary += String.fromCharCode(...bytes.subarray(offset, offset + 0x8000));
const body = JSON.stringify({ document_type: "Other", filename: "yardstick.pdf", file_url: "data:application/pdf;base64," + btoa(binary) });
const started = performance.now();
const response = await fetch(apiBase + "/employees/usr_demo_crew2/paperwork", {
  method: "POST",
  headers: { "Content-Type": "application/json", Authorization: "Bearer " + token },
  body,
});
await response.arrayBuffer();
if (!response.ok) throw new Error("the yardstick upload answered " + response.status);
return { uploaded, sent: performance.now() - started };
`;

async function main() {
  requireDesktopBuild();
  const { close } = await startBenchStandIn(apiBase, "uploads");
  try {
    await withDesktopShell("uploads-desktop", (shell) => measure(shell));
  } finally {
    await close();
  }
}

/** The uploads in a signed-in shell, on the paperwork of an employee with none. */
async function measure(shell) {
  await shell.signIn(DEMO_OWNER);
  const token = await signIn(apiBase.origin);
  await shell.goTo("/app/employees");
  // The employees open as a list drawing the options in view; the seeded few are all drawn.
  const employees = `document.querySelector('[role=combobox][aria-label="Employee"]')`;
  const drawn = `document.querySelector('[role=listbox][aria-label="Employee"]')?.querySelectorAll("[role=option]") ?? []`;
  const eli = `[...(${drawn})].find((option) => option.textContent === "Eli Employee — Employee")`;
  await shell.waitFor(`return Boolean(${employees});`, { timeoutMs: 30000, message: "the employee choice" });
  await shell.click(employees);
  await shell.waitFor(`return Boolean(${eli});`, { timeoutMs: 30000, message: "the employee list" });
  await shell.click(eli);
  await shell.waitFor(`return document.body.textContent.includes("No paperwork uploaded.");`, {
    timeoutMs: 30000,
    message: "Eli Employee's paperwork",
  });
  const runs = [];
  for (let run = 0; run < RUNS; run += 1) runs.push(await shell.run(UPLOAD_PROBE, apiBase.href.replace(/\/$/, ""), token));
  const uploads = runs.map((entry) => entry.uploaded);
  console.log(`\nEmployee paperwork upload in the desktop shell, median (max) of ${RUNS} runs\n`);
  console.log(
    `5 MB PDF, "Upload" pressed to the dialog closing (read, encode, send through the HTTP facility): ${cell(uploads)}   target ${TARGET_MS} ms`,
  );
  console.log(
    `  yardstick, the same body already encoded, sent with the web view's fetch:                    ${cell(runs.map((entry) => entry.sent))}`,
  );
  console.log(median(uploads) <= TARGET_MS ? "\nTarget met." : "\nTarget missed.");
}

runBench(main);
