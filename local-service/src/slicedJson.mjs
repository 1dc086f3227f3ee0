// Long answers written a slice at a time. Every item of a grown business runs
// to a hundred megabytes of JSON: written as one string, it held the one
// thread for seconds (every other request waited behind it, the page's short
// reads past their time limit) and its whole text in memory twice. A slice of
// records is serialised, encoded and written per turn of the event loop
// instead; the bytes and headers are those of JSON.stringify of the whole
// answer sent at once.

/** A list of at least this many records is written in slices. */
export const SLICED_LIST_LENGTH = 4096;
const SLICE_LENGTH = 2048;

const COMMA = 0x2c;
// How much may wait in the socket's buffer before writing pauses for the client.
const LEAD_BYTES = 8 * 1024 * 1024;

/**
 * A list answer of stored records, each sent as `toAnswer` makes it: a long one
 * is made a slice at a time as it is written, so that the copies die young
 * instead of all living until the last is sent. Anywhere else it is the mapped list.
 */
export class MappedList {
  constructor(records, toAnswer) {
    this.records = records;
    this.toAnswer = toAnswer;
  }

  toJSON() {
    return this.records.map(this.toAnswer);
  }
}

/** The records and their mapping of a long list, or null for any other value. */
function longList(value) {
  if (Array.isArray(value)) return value.length >= SLICED_LIST_LENGTH ? { records: value, toAnswer: null } : null;
  return value instanceof MappedList && value.records.length >= SLICED_LIST_LENGTH ? value : null;
}

const isPlainObject = (value) =>
  value !== null && typeof value === "object" && Object.getPrototypeOf(value) === Object.prototype && !("toJSON" in value);

/** Whether `body` is written in slices: a long list, or a plain object holding one (the calendar's range). */
export function isSlicedAnswer(body) {
  if (longList(body)) return true;
  return isPlainObject(body) && Object.values(body).some((value) => longList(value) !== null);
}

const nextTurn = () => new Promise((resolve) => setImmediate(resolve));

/** The encoded list, a slice per turn of the event loop. */
async function* listPieces({ records, toAnswer }) {
  for (let start = 0; start < records.length; start += SLICE_LENGTH) {
    await nextTurn();
    // A slice written as an array writes its records exactly as the whole list would; its opening
    // bracket becomes the comma after the slice before, and only the last keeps its closing one.
    const end = start + SLICE_LENGTH;
    const slice = records.slice(start, end);
    const encoded = Buffer.from(JSON.stringify(toAnswer ? slice.map(toAnswer) : slice));
    if (start > 0) encoded[0] = COMMA;
    yield end < records.length ? encoded.subarray(0, -1) : encoded;
  }
}

/** The encoded pieces of a sliced answer (see isSlicedAnswer), made as they are asked for. */
export async function* slicedPieces(body) {
  const list = longList(body);
  if (list) {
    yield* listPieces(list);
    return;
  }
  let text = "{";
  let first = true;
  for (const [key, value] of Object.entries(body)) {
    const member = longList(value);
    const valueText = member ? null : JSON.stringify(value);
    // As JSON.stringify does, a member without a JSON value (undefined, a function) is left out.
    if (valueText === undefined) continue;
    text += `${first ? "" : ","}${JSON.stringify(key)}:`;
    first = false;
    if (!member) {
      text += valueText;
      continue;
    }
    yield Buffer.from(text);
    text = "";
    yield* listPieces(member);
  }
  yield Buffer.from(`${text}}`);
}

/** Resolves once `res` takes more data, or is gone. */
function drained(res) {
  return new Promise((resolve) => {
    const done = () => {
      res.off("drain", done);
      res.off("close", done);
      resolve(undefined);
    };
    res.on("drain", done);
    res.on("close", done);
  });
}

/**
 * Writes a sliced answer (see isSlicedAnswer) as its pieces are made; `head()`
 * writes the status and headers before the first. Stops when the client is gone.
 */
export async function writeSliced(res, body, head) {
  for await (const piece of slicedPieces(body)) {
    if (res.destroyed) return;
    if (!res.headersSent) head();
    // The next slice is made while this one is sent; only a client that falls this far behind is waited for.
    if (!res.write(piece) && res.writableLength > LEAD_BYTES) await drained(res);
  }
  if (!res.destroyed) res.end();
}
