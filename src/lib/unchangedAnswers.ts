/**
 * A long answer read again unchanged is not parsed again.
 *
 * Pages read their lists again whenever they are shown, on a timer, or after a
 * change elsewhere, and most of those answers are the bytes that came last
 * time. Parsing megabytes again, then comparing the result whole with the
 * cached copy (the query cache's structural sharing), held the page's thread
 * for hundreds of ms, and for seconds at ten times a large business.
 *
 * A long GET answer's value is marked with its address and its bytes. Once the
 * query cache has kept it (`shareAnswerStructure`), the value it holds is
 * remembered weakly with a digest of those bytes, taken when the page is idle
 * so that a first read waits for nothing. The next answer to the same address
 * with the same length and digest hands back the value the cache holds, and
 * the cache sees nothing new.
 *
 * A reader that reshapes an answer before the cache keeps it (sorts it,
 * normalises its records) does so through `reshapeAnswer`: the parsed answer
 * is then remembered beside the reshaped value the cache kept, and the same
 * bytes read again hand that value back without reshaping or comparing it.
 *
 * Answers are therefore shared from one read to the next: callers treat them
 * as read-only (copy a list before sorting it, a record before changing it).
 */
import { replaceEqualDeep } from "@tanstack/react-query";
import { onceIdle } from "./onceIdle";

/** Shorter answers are parsed again: that costs less than their digest. */
export const REMEMBERED_ANSWER_MIN_BYTES = 64 * 1024;

/** The latest moment, after a first read, to take its digest while the page stays busy. */
const DIGEST_AFTER_MS = 5_000;

type Digest = () => Promise<ArrayBuffer | null>;

interface ParsedAnswer {
  key: string;
  byteLength: number;
  /** The bytes' digest, taken (from the bytes, held until then) on first need. */
  digest: Digest;
  /** For a reshaped value: the parsed answer and the reshaping it came from. */
  reshapedFrom?: { answer: object; reshape: Reshape };
}

/** Any reader's reshaping: compared by identity, never called through this type. */
type Reshape = (answer: never) => object;

interface RememberedAnswer extends Omit<ParsedAnswer, "key" | "reshapedFrom"> {
  value: WeakRef<object>;
}

/** Values just parsed, until the query cache keeps them or the turn ends. */
const parsed = new WeakMap<object, ParsedAnswer>();
/** By address: the value the query cache kept for the last answer (its parsed form, when reshaped). */
const remembered = new Map<string, RememberedAnswer>();
/** By parsed answer: the reshaped value the cache kept for it, and the reshaping that made it. */
const keptReshapes = new WeakMap<object, { reshape: Reshape; value: object }>();
/** By kept reshaped value: its parsed answer, held as long as the cache holds the value. */
const reshapeSources = new WeakMap<object, object>();

function parse(bytes: ArrayBuffer): unknown {
  return JSON.parse(new TextDecoder().decode(bytes));
}

function subtleCrypto(): SubtleCrypto | null {
  // Digests are offered only to secure pages: https, loopback and the shell's own scheme.
  if (globalThis.isSecureContext === false) return null;
  return globalThis.crypto?.subtle ?? null;
}

function digestOnce(subtle: SubtleCrypto, bytes: ArrayBuffer): Digest {
  let held: ArrayBuffer | null = bytes;
  let digest: Promise<ArrayBuffer | null> | null = null;
  return () => {
    if (digest === null) {
      digest = subtle.digest("SHA-256", held as ArrayBuffer).catch(() => null);
      // The digest has copied what it needs.
      held = null;
    }
    return digest;
  };
}

function sameDigest(left: ArrayBuffer | null, right: ArrayBuffer | null): boolean {
  if (!left || !right || left.byteLength !== right.byteLength) return false;
  const a = new Uint8Array(left);
  const b = new Uint8Array(right);
  return a.every((byte, index) => byte === b[index]);
}

/** Marks a value as just parsed, for the query cache to find in this turn. */
function markForThisTurn(value: object, mark: ParsedAnswer): void {
  parsed.set(value, mark);
  // A value no cache kept in this turn (a write's caller, a reshaping's input) lets its bytes go.
  setTimeout(() => parsed.delete(value), 0);
}

function forgetCollected(): void {
  for (const [key, answer] of remembered) if (answer.value.deref() === undefined) remembered.delete(key);
}

/**
 * The JSON value of an answer's bytes. `key` names the read (its address) when
 * its answer may be handed back again, null when not (a write's answer).
 */
export async function parseJsonAnswer(key: string | null, bytes: ArrayBuffer): Promise<unknown> {
  const subtle = subtleCrypto();
  if (key === null || subtle === null || bytes.byteLength < REMEMBERED_ANSWER_MIN_BYTES) return parse(bytes);

  const digest = digestOnce(subtle, bytes);
  const before = remembered.get(key);
  const earlier = before?.byteLength === bytes.byteLength ? before.value.deref() : undefined;
  if (before && earlier !== undefined && sameDigest(await before.digest(), await digest())) return earlier;

  const value = parse(bytes);
  if (typeof value === "object" && value !== null) markForThisTurn(value, { key, byteLength: bytes.byteLength, digest });
  return value;
}

/**
 * `reshape(answer)`, for a reader that reshapes a parsed answer before the
 * query cache keeps it. An answer handed back unchanged gives the reshaped
 * value the cache kept for it last time. `reshape` is one function for the
 * reader's life (a module's), not one made per call.
 */
export function reshapeAnswer<T extends object, R extends object>(answer: T, reshape: (answer: T) => R): R {
  const kept = keptReshapes.get(answer);
  if (kept?.reshape === reshape) return kept.value as R;

  const reshaped = reshape(answer);
  const mark = parsed.get(answer);
  if (mark !== undefined && (reshaped as object) !== answer) {
    parsed.delete(answer);
    markForThisTurn(reshaped, { ...mark, reshapedFrom: { answer, reshape } });
  }
  return reshaped;
}

/**
 * The query cache's structural sharing: unchanged parts of new data keep the
 * objects held before, and an answer parsed above is remembered as the value
 * the cache now holds for it.
 */
export function shareAnswerStructure(previous: unknown, next: unknown): unknown {
  const kept = replaceEqualDeep(previous, next);
  const answer = typeof next === "object" && next !== null ? parsed.get(next) : undefined;
  if (answer && typeof kept === "object" && kept !== null) {
    parsed.delete(next as object);
    forgetCollected();
    const from = answer.reshapedFrom;
    if (from) {
      keptReshapes.set(from.answer, { reshape: from.reshape, value: kept });
      reshapeSources.set(kept, from.answer);
    }
    const value = new WeakRef(from?.answer ?? kept);
    const { digest } = answer;
    remembered.set(answer.key, { byteLength: answer.byteLength, digest, value });
    onceIdle(() => void digest(), DIGEST_AFTER_MS);
  }
  return kept;
}
