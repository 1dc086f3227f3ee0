// @vitest-environment node
import { API_DOWNLOAD_START_LIMIT_MS, API_TIME_LIMIT_MS, requestBodyBytes, requestTimeLimit } from "./apiTimeLimit";

describe("requestTimeLimit", () => {
  const KiB = 1024;
  it.each([
    ["a read", 0, false, API_TIME_LIMIT_MS, false],
    ["a save of a form", 2 * KiB, false, API_TIME_LIMIT_MS, false],
    ["a body just at the large-body line", 256 * KiB, false, API_TIME_LIMIT_MS, false],
    ["a photo of 320 KiB", 320 * KiB, false, API_TIME_LIMIT_MS + 5_000, false],
    ["a 5 MB document as base64 (about 7 MB)", 7 * 1024 * KiB, false, API_TIME_LIMIT_MS + 112_000, false],
    ["a download", 0, true, API_DOWNLOAD_START_LIMIT_MS, true],
    ["a download asked for with a large body", 512 * KiB, true, API_DOWNLOAD_START_LIMIT_MS + 8_000, true],
  ])("%s", (_name, bodyBytes, download, milliseconds, untilAnswerBegins) => {
    expect(requestTimeLimit({ bodyBytes, download })).toEqual({ milliseconds, untilAnswerBegins });
  });
});

describe("requestBodyBytes", () => {
  it.each([
    ["nothing", undefined, 0],
    ["null", null, 0],
    ["JSON text", '{"a":1}', 7],
    ["bytes", new Uint8Array(12), 12],
    ["a buffer", new ArrayBuffer(5), 5],
    ["a Blob", new Blob(["abcd"]), 4],
    ["form parameters (never sent, size unknown)", new URLSearchParams("a=1"), 0],
  ])("%s", (_name, body, bytes) => {
    expect(requestBodyBytes(body)).toBe(bytes);
  });
});
