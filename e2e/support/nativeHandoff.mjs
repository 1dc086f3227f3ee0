// What the desktop hand-off tests read and call besides the shell: the
// stand-in's hand-off endpoints, which the browser side would call, and the
// shell's hand-off log and pending record in its data folder.
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { API_BASE_URL } from "./service.mjs";

/** The application's own folder inside a shell's data folder. */
export const APP_DIR = "com.velmora.operations";

/** POSTs `body` to an API route (as the holder of `token` when given); answers the status and the parsed body (null if none). */
export async function post(route, body, token) {
  const response = await fetch(`${API_BASE_URL}${route}`, {
    method: "POST",
    headers: { "Content-Type": "application/json", ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, json: await response.json().catch(() => null) };
}

/** The hand-off log of the shell whose data folder is `dataHome`, as "stage result" lines, oldest first. */
export async function handoffLog(dataHome) {
  const file = path.join(dataHome, APP_DIR, "logs", "native-handoff.log");
  if (!existsSync(file)) return [];
  return (await readFile(file, "utf8"))
    .split("\n")
    .filter(Boolean)
    .map((line) => line.replace(/^timestamp=\d+ stage=(\S+) result=(\S+)$/, "$1 $2"));
}
