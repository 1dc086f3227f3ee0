// Photo preparation in the desktop shell (the real executable under Xvfb
// through WebKitWebDriver), the counterpart of run.mjs in Chromium: a
// 12-megapixel picture made in the page is picked on an open report, and the
// time from the pick to the encoded 1920 × 1440 JPEG is read in the page,
// beside the yardstick of decoding the same file alone. Target 500 ms (median).
//
//   VELMORA_API_BASE_URL=http://127.0.0.1:18927/api/v1 make desktop   (once)
//   VELMORA_API_BASE_URL=http://127.0.0.1:18927/api/v1 node bench/photos/desktop.mjs [--runs 5]
//
// The stand-in listens on the port of VELMORA_API_BASE_URL, where the build points. A measurement, not a test.
import { requireDesktopBuild, startBenchStandIn, withDesktopShell } from "../support/desktopBench.mjs";
import { benchOption, DEMO_OWNER, medianMaxCell as cell, median, runBench } from "../support/pageBench.mjs";

const RUNS = Number(benchOption("runs", "5"));
const TARGET_MS = 500;
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:18927/api/v1");

// In the page: the picture (drawn once, encoded by the web view), one pick timed
// from the change event to the end of the canvas encoding, and the decode yardstick.
const PICK_PROBE = String.raw`
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
if (!window.__benchPhoto) {
  const canvas = document.createElement("canvas");
  canvas.width = 4000;
  canvas.height = 3000;
  const context = canvas.getContext("2d");
  const gradient = context.createLinearGradient(0, 0, 4000, 3000);
  gradient.addColorStop(0, "#3a6ea5");
  gradient.addColorStop(1, "#f2c14e");
  context.fillStyle = gradient;
  context.fillRect(0, 0, 4000, 3000);
  for (let i = 0; i < 400; i += 1) {
    context.fillStyle = "hsl(" + (i * 37) % 360 + ", 60%, 50%)";
    context.fillRect((i * 97) % 4000, (i * 61) % 3000, 120, 80);
  }
  window.__benchPhoto = await new Promise((resolve) => canvas.toBlob(resolve, "image/jpeg", 0.9));
  const encode = HTMLCanvasElement.prototype.toDataURL;
  HTMLCanvasElement.prototype.toDataURL = function (...args) {
    const url = encode.apply(this, args);
    window.__encodedAt = performance.now();
    window.__encodedSize = this.width + " × " + this.height;
    return url;
  };
}
const photo = window.__benchPhoto;
const input = [...document.querySelectorAll("label")].find((label) => label.textContent.trim() === "Choose Photo").querySelector("input");
const transfer = new DataTransfer();
transfer.items.add(new File([photo], "bench.jpg", { type: photo.type }));
input.files = transfer.files;
window.__encodedAt = 0;
const pickedAt = performance.now();
input.dispatchEvent(new Event("change", { bubbles: true }));
while (!document.body.textContent.includes("Photo attached to this report.")) {
  if (document.body.textContent.includes("Your photo is still here")) throw new Error("the attachment failed");
  await sleep(20);
}
const prepared = window.__encodedAt - pickedAt;
const url = URL.createObjectURL(photo);
const started = performance.now();
const image = new Image();
image.src = url;
await image.decode();
const decoded = performance.now() - started;
URL.revokeObjectURL(url);
return { prepared, decoded, size: window.__encodedSize, type: photo.type, bytes: photo.size };
`;

async function main() {
  requireDesktopBuild();
  const { close } = await startBenchStandIn(apiBase, "photos");
  try {
    await withDesktopShell("photos-desktop", (shell) => measure(shell));
  } finally {
    await close();
  }
}

/** The picks in a signed-in shell, on an open End-Of-Day Report. */
async function measure(shell) {
  await shell.signIn(DEMO_OWNER);
  await shell.goTo("/app/forms?businessId=2");
  const row = `[...document.querySelectorAll("button")].find((b) => b.textContent.trim().startsWith("End-Of-Day Report"))`;
  await shell.waitFor(`return Boolean(${row});`, { timeoutMs: 30000, message: "the Assigned list" });
  await shell.click(row);
  await shell.waitFor(
    `return [...document.querySelectorAll("label")].some((label) => label.textContent.trim() === "Choose Photo");`,
    { message: "the open report" },
  );
  const runs = [];
  for (let run = 0; run < RUNS; run += 1) runs.push(await shell.run(PICK_PROBE));
  const prepared = runs.map((entry) => entry.prepared);
  const { size, type, bytes } = runs[0];
  console.log(`\nPhoto preparation in the desktop shell, median (max) of ${RUNS} runs\n`);
  console.log(
    `Preparing a 4000 × 3000 picture (${type}, ${(bytes / 1e6).toFixed(1)} MB) to ${size}: ${cell(prepared)}   target ${TARGET_MS} ms`,
  );
  console.log(`  yardstick, decoding the same file alone:                 ${cell(runs.map((entry) => entry.decoded))}`);
  console.log(median(prepared) <= TARGET_MS ? "\nTarget met." : "\nTarget missed.");
}

runBench(main);
