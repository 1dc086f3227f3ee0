/**
 * Saves a downloaded file on the device in the way the current host allows:
 * the desktop shell's save dialog and file writing, the mobile shell's share
 * sheet, or a plain browser download.
 */
import { getMobileShellBridge, isDesktopShellRuntime, isMobileShellRuntime } from "./runtime";

export type SaveBlobResult = "cancelled" | "saved" | "share-opened" | "download-started";

export const DEFAULT_SAVE_FILE_NAME = "velmora-data-export.zip";
export const DEFAULT_SAVE_TITLE = "Export Your Data";
/** How long a browser download's object URL stays valid. */
export const DOWNLOAD_URL_LIFETIME_MS = 60_000;

export const SHARING_UNAVAILABLE_MESSAGE = "File sharing is unavailable on this device.";
export const EXPORT_NOT_PREPARED_MESSAGE = "The export could not be prepared for saving.";

/** The mobile shell's share and file facilities, as far as saving reads them. */
export interface MobileShareFacilities {
  Share?: {
    canShare(): Promise<{ value: boolean }>;
    share(options: { title: string; dialogTitle: string; files: string[] }): Promise<unknown>;
  };
  Filesystem?: {
    writeFile(options: { path: string; data: string; directory: "CACHE" }): Promise<{ uri: string }>;
  };
}

function mobileFacilities(): MobileShareFacilities {
  const bridge = getMobileShellBridge() as { Plugins?: MobileShareFacilities } | undefined;
  return bridge?.Plugins ?? {};
}

/** The Base64 payload of a blob (the text after the data URL's first comma). */
export function blobToBase64(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onerror = () => reject(new Error(EXPORT_NOT_PREPARED_MESSAGE));
    reader.onload = () => {
      const url = typeof reader.result === "string" ? reader.result : "";
      const comma = url.indexOf(",");
      if (comma < 0) {
        reject(new Error(EXPORT_NOT_PREPARED_MESSAGE));
        return;
      }
      resolve(url.slice(comma + 1).split(",")[0]);
    };
    reader.readAsDataURL(blob);
  });
}

async function saveThroughShareSheet(blob: Blob, fileName: string, title: string): Promise<SaveBlobResult> {
  const { Share, Filesystem } = mobileFacilities();
  const canShare = Share && Filesystem ? (await Share.canShare()).value : false;
  if (!Share || !Filesystem || !canShare) throw new Error(SHARING_UNAVAILABLE_MESSAGE);
  const data = await blobToBase64(blob);
  const written = await Filesystem.writeFile({ path: fileName, data, directory: "CACHE" });
  await Share.share({
    title,
    dialogTitle: title === DEFAULT_SAVE_TITLE ? "Save your VELMORA export" : "Save company document",
    files: [written.uri],
  });
  return "share-opened";
}

function startBrowserDownload(blob: Blob, fileName: string): SaveBlobResult {
  const url = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = url;
  anchor.download = fileName;
  document.body.appendChild(anchor);
  try {
    anchor.click();
  } finally {
    anchor.remove();
    // The browser reads the URL after the click returns; keep it valid a while.
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
  }
  return "download-started";
}

/** Saves `data` (a Blob, or bytes already in one buffer) under `fileName`. */
export async function saveBlobToDevice(
  data: Blob | Uint8Array<ArrayBuffer>,
  fileName: string = DEFAULT_SAVE_FILE_NAME,
  title: string = DEFAULT_SAVE_TITLE,
): Promise<SaveBlobResult> {
  if (isDesktopShellRuntime()) {
    // Loaded on first use: the dialog and file commands exist only inside the shell.
    const { saveBlobThroughDialog } = await import("./desktop/saveDialog");
    return saveBlobThroughDialog(data, fileName, title);
  }
  const blob = data instanceof Blob ? data : new Blob([data]);
  if (isMobileShellRuntime()) return saveThroughShareSheet(blob, fileName, title);
  return startBrowserDownload(blob, fileName);
}
