/**
 * The desktop shell's save dialog and file writing.
 *
 * The shell only writes to paths that its own save dialog returned in this run
 * of the program; any other path is refused.
 *
 * Commands and their argument shapes:
 *
 *   "dialog.save"     { defaultPath?: string, title?: string,
 *                       filters?: { name: string, extensions: string[] }[] }
 *                     -> the chosen absolute path, or null when the user cancelled
 *                     with writeAddress: true -> { path, writeAddress } or null: the bytes
 *                     sent (POST) to that one-time address through the bridge's `body`
 *                     are written to the file as they arrive, without base64 or JSON;
 *                     the shell answers 204, or 500 with the failure's text.
 *                     With size: n as well, the n bytes may come in pieces: each piece's
 *                     204 before the last names the next piece's one-time address in
 *                     its X-Velmora-Next header; the file takes the bytes once all are in
 *   "fs.write_file"   { path: string, data: string (base64), append?: boolean } -> null
 *                     (truncates the file unless `append`; large content is sent in slices)
 *   "fs.open"         { path: string, options?: { append?: boolean, truncate?: boolean } } -> rid: number
 *   "fs.write"        { rid: number, data: string (base64) } -> number of bytes written
 */
import { bytesToBase64 } from "./base64";
import { bodyChannel, invoke, type BodyChannel } from "./bridge";

export interface SaveDialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  defaultPath?: string;
  title?: string;
  filters?: SaveDialogFilter[];
}

/** File name under which the account data export is offered by default. */
export const DEFAULT_EXPORT_FILE_NAME = "velmora-data-export.zip";

/** Bytes sent per write command, so a large export never travels as one message. */
export const WRITE_SLICE_BYTES = 8 * 1024 * 1024;

/** Opens the save dialog; resolves with the chosen path or null when cancelled. */
export async function save(options: SaveDialogOptions = {}): Promise<string | null> {
  const path = await invoke<string | null>("dialog.save", { ...options });
  return typeof path === "string" && path.length > 0 ? path : null;
}

/** Bytes to save: a Blob, or bytes already in one buffer (sent in views of it, never copied whole). */
export type SavedBytes = Blob | Uint8Array<ArrayBuffer>;

const sizeOf = (data: SavedBytes) => (data instanceof Blob ? data.size : data.length);

/** The bytes from `start` to `end`; a blob is read one slice at a time, never copied whole. */
async function sliceBytes(data: Blob | Uint8Array, start: number, end: number): Promise<Uint8Array> {
  if (data instanceof Uint8Array) return data.subarray(start, end);
  return new Uint8Array(await data.slice(start, end).arrayBuffer());
}

/** Writes `data` unchanged to `path` (a path the save dialog returned). */
export async function writeFile(path: string, data: Blob | ArrayBuffer | Uint8Array): Promise<void> {
  const content = data instanceof ArrayBuffer ? new Uint8Array(data) : data;
  const size = content instanceof Uint8Array ? content.length : content.size;
  let offset = 0;
  do {
    const end = Math.min(offset + WRITE_SLICE_BYTES, size);
    const slice = await sliceBytes(content, offset, end);
    await invoke("fs.write_file", { path, data: bytesToBase64(slice), append: offset > 0 });
    offset = end;
  } while (offset < size);
}

/** The header of a piece's answer that names the address of the next piece. */
export const NEXT_PIECE_HEADER = "X-Velmora-Next";

/**
 * Whether the chosen file took all of `data` through its write addresses (the shell answers 204
 * once a piece is in the file). The bytes go one slice at a time, each to the address the
 * previous answer named, so only one slice is ever read out of a blob.
 */
async function sentToWriteAddress(channel: BodyChannel, address: string, data: SavedBytes): Promise<boolean> {
  const size = sizeOf(data);
  let next = address;
  let offset = 0;
  try {
    for (;;) {
      const end = Math.min(offset + WRITE_SLICE_BYTES, size);
      const answer = await channel(next, { body: (await sliceBytes(data, offset, end)) as Uint8Array<ArrayBuffer> });
      if (!answer.ok) return false;
      if (end === size) return true;
      const named = answer.headers.get(NEXT_PIECE_HEADER);
      if (named === null) return false;
      next = named;
      offset = end;
    }
  } catch {
    return false;
  }
}

/** The one filter the save dialog offers for `fileName`. */
export function saveFilterFor(fileName: string): SaveDialogFilter {
  const extension = fileName.split(".").pop() ?? "";
  return {
    name: fileName === DEFAULT_EXPORT_FILE_NAME ? "ZIP archive" : "File",
    extensions: [extension === "" ? "bin" : extension],
  };
}

/**
 * Asks where to save `blob` (under the dialog title `title`, when given) and writes it there. "cancelled" when the user
 * dismissed the dialog (nothing is written); a failing write rejects with the
 * shell's error text.
 */
export async function saveBlobThroughDialog(
  blob: SavedBytes,
  fileName: string = DEFAULT_EXPORT_FILE_NAME,
  title?: string,
): Promise<"cancelled" | "saved"> {
  const options: SaveDialogOptions = {
    defaultPath: fileName,
    ...(title === undefined ? {} : { title }),
    filters: [saveFilterFor(fileName)],
  };
  const channel = bodyChannel();
  if (channel) {
    // The bytes go to the file raw, in slices, through the addresses the dialog's answer and
    // each slice's answer carry; every address covers the reading and sending of one slice.
    const chosen = await invoke<{ path: string; writeAddress: string } | null>("dialog.save", {
      ...options,
      writeAddress: true,
      size: sizeOf(blob),
    });
    if (chosen === null || typeof chosen !== "object" || typeof chosen.writeAddress !== "string") return "cancelled";
    // Should an address be lost (expired, refused), the file is written through commands instead.
    if (!(await sentToWriteAddress(channel, chosen.writeAddress, blob))) await writeFile(chosen.path, blob);
    return "saved";
  }
  const path = await save(options);
  if (path === null) return "cancelled";
  await writeFile(path, blob);
  return "saved";
}
