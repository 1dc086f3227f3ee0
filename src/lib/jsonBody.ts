/**
 * How an answer's JSON is read. The browser's own `json()` takes the bytes in
 * on the page's main thread as they arrive, and as long as they keep coming it
 * holds that thread: a list of tens of megabytes kept the page's code from
 * running for a second, and its bytes arrived later for being taken in slowly.
 * Gathered as a Blob, the bytes arrive beside the main thread, which only
 * decodes and parses them once they are all here. A short answer whose
 * length is announced is read as before.
 */
import { announcedBodyLength } from "./announcedBodyLength";

/** Answers announced shorter than this are read by `json()`. */
export const GATHERED_BODY_BYTES = 256 * 1024;

export async function readJsonBody(response: Response): Promise<unknown> {
  const announced = announcedBodyLength((name) => response.headers.get(name));
  if (announced !== null && announced < GATHERED_BODY_BYTES) return response.json();
  const text = await (await response.blob()).text();
  return JSON.parse(text);
}
