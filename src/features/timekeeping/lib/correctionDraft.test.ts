// @vitest-environment node
import type { TimeEntry } from "@/records/timekeeping";
import { correctionBody, INVALID_DATE_TIME, localDateTimeText, parseLocalDateTime, startingDraft } from "./correctionDraft";

// The device's zone is pinned: the form works in wall-clock time of the device.
vi.stubEnv("TZ", "America/Denver");

const ENTRY = {
  id: 4,
  version: 3,
  clock_in_at: "2026-12-01T14:00:30Z",
  clock_out_at: "2026-12-01T22:30:00.000Z",
  notes: "Gate 4",
  class_code_id: 1,
} as TimeEntry;

describe("correction draft", () => {
  it("starts from the entry's times in the device's zone, with seconds", () => {
    expect(startingDraft(ENTRY)).toEqual({
      clockIn: "2026-12-01T07:00:30",
      clockOut: "2026-12-01T15:30:00",
      notes: "Gate 4",
      classCodeId: "1",
      reason: "",
    });
    expect(startingDraft({ ...ENTRY, clock_out_at: null, notes: null, class_code_id: null })).toMatchObject({
      clockOut: "",
      notes: "",
      classCodeId: "",
    });
    expect(localDateTimeText("garbage")).toBe("");
  });

  it.each([
    ["2026-12-01T07:00:30", "2026-12-01T14:00:30.000Z"],
    ["2026-12-01T07:00", "2026-12-01T14:00:00.000Z"],
    ["2026-07-01T07:00:00", "2026-07-01T13:00:00.000Z"],
    ["2026-11-01T01:30:00", "2026-11-01T07:30:00.000Z"], // repeated hour: a real time
    ["2026-03-08T02:30:00", null], // skipped by the spring change
    ["2026-02-30T08:00:00", null],
    ["2026-12-01T24:00:00", null],
    ["2026-12-01 07:00:00", null],
    ["", null],
  ])("%j is %j", (text, instant) => {
    expect(parseLocalDateTime(text)?.toISOString() ?? null).toBe(instant);
  });

  it("sends the entry's own texts and no class code when only the reason was typed", () => {
    const result = correctionBody(ENTRY, { ...startingDraft(ENTRY), reason: "Checked with the foreman" });
    expect(result).toEqual({
      body: {
        version: 3,
        clock_in_at: ENTRY.clock_in_at,
        clock_out_at: ENTRY.clock_out_at,
        notes: "Gate 4",
        reason: "Checked with the foreman",
      },
    });
    expect(Object.keys((result as { body: object }).body)).toEqual(["version", "clock_in_at", "clock_out_at", "notes", "reason"]);
  });

  it("treats a field that lost its seconds as unchanged", () => {
    const result = correctionBody(ENTRY, { ...startingDraft(ENTRY), clockOut: "2026-12-01T15:30", reason: "r" });
    expect(result).toMatchObject({ body: { clock_out_at: ENTRY.clock_out_at } });
  });

  it("converts changed times, empties Clock out to null, sends a changed class code and empty notes as null", () => {
    const draft = { clockIn: "2026-12-01T06:45", clockOut: "", notes: "", classCodeId: "2", reason: "Forgot to punch" };
    const result = correctionBody(ENTRY, draft);
    expect(result).toEqual({
      body: {
        version: 3,
        class_code_id: 2,
        clock_in_at: "2026-12-01T13:45:00.000Z",
        clock_out_at: null,
        notes: null,
        reason: "Forgot to punch",
      },
    });
    expect(Object.keys((result as { body: object }).body)).toEqual([
      "version",
      "class_code_id",
      "clock_in_at",
      "clock_out_at",
      "notes",
      "reason",
    ]);
  });

  it.each([[{ clockIn: "2026-03-08T02:30" }], [{ clockOut: "2026-03-08T02:15:00" }], [{ clockIn: "2026-13-01T08:00" }]])(
    "refuses a time that is not real on the device: %j",
    (change) => {
      expect(correctionBody(ENTRY, { ...startingDraft(ENTRY), reason: "r", ...change })).toEqual({ error: INVALID_DATE_TIME });
    },
  );
});
