// The identity of one reviewed announcement form, so that the service can tell
// a repeated send of it from a new announcement.
import { randomUuid } from "@/lib/randomUuid";

type RandomSource = Parameters<typeof randomUuid>[0];

/** A random (version 4) UUID from the secure random source; never from a predictable generator. */
export function newSubmissionId(source: RandomSource | undefined = globalThis.crypto): string {
  if (!source || typeof source.getRandomValues !== "function") throw new Error("No secure random source is available.");
  return randomUuid(source);
}
