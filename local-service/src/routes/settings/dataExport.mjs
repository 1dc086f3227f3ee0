// The owner's data export: POST answers the account's records as a ZIP archive.
// Test controls make the answer large, not a ZIP, or of another media type.
import { noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { buildExportArchive } from "./exportArchive.mjs";

export const EXPORT_MODES = ["zip", "large", "not-zip", "wrong-type"];
const DEFAULT_LARGE_BYTES = 100 * 1024 * 1024;
const modeOf = (store) => store.collection("data-export-mode", () => ({ mode: "zip", bytes: DEFAULT_LARGE_BYTES }));

function archiveFor(store, customerId) {
  const setting = modeOf(store);
  const { mode, bytes } = setting;
  if (mode === "not-zip") return { body: Buffer.from("This is not an archive.\n"), type: "application/zip" };
  if (mode === "large") {
    // Built once per setting, so that repeated requests (benchmarks) answer the same bytes at once.
    if (setting.large?.customerId !== customerId)
      setting.large = { customerId, body: buildExportArchive(store, customerId, { paddingBytes: bytes }) };
    return { body: setting.large.body, type: "application/zip" };
  }
  const archive = buildExportArchive(store, customerId);
  return { body: archive, type: mode === "wrong-type" ? "application/octet-stream" : "application/zip" };
}

export const routes = [
  {
    method: "POST",
    path: "/settings/data-export",
    area: null,
    role: "owner",
    refusal: "Only the account owner can export its data.",
    handler({ store, customer, res }) {
      const { body, type } = archiveFor(store, customer.id);
      res.writeHead(200, {
        "Content-Type": type,
        "Content-Length": body.length,
        "Content-Disposition": 'attachment; filename="velmora-data-export.zip"',
        "Access-Control-Allow-Origin": "*",
      });
      res.end(body);
    },
  },
];

export const testRoutes = [
  // {mode}: "zip" (the real archive), "large" (padded to about `bytes`, 100 MiB by default),
  // "not-zip" (text announced as a ZIP) or "wrong-type" (a real ZIP announced as another type); until a reset.
  {
    method: "PUT",
    path: "/settings/data-export",
    body: { mode: t.enum(EXPORT_MODES, { required: true }), bytes: t.integer({ min: 1, max: 200 * 1024 * 1024 }) },
    handler({ store, input }) {
      Object.assign(modeOf(store), { mode: input.mode, bytes: input.bytes ?? DEFAULT_LARGE_BYTES, large: null });
      return noContent();
    },
  },
];
