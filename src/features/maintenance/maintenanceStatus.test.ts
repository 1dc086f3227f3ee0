import { maintenanceMessage, nextPollDelay, validateStatus } from "./maintenanceStatus";

const NOW = "2026-06-01T12:00:00Z";
const good = { revision: 2, starts_at: "2026-06-01T13:00:00Z", expires_at: "2026-06-01T14:00:00Z" };

describe("validateStatus", () => {
  it.each([
    { name: "nothing scheduled", status: { server_now: NOW, announcement: null } },
    { name: "a scheduled window", status: { server_now: NOW, announcement: good } },
    { name: "extra members", status: { server_now: NOW, announcement: { ...good, title: "x" }, other: 1 } },
  ])("accepts $name", ({ status }) => {
    expect(() => validateStatus(status)).not.toThrow();
  });

  it.each([
    { name: "no object", status: "maintenance" },
    { name: "an unreadable server time", status: { server_now: "soon", announcement: null } },
    { name: "a missing announcement", status: { server_now: NOW } },
    { name: "an announcement that is no object", status: { server_now: NOW, announcement: 3 } },
    { name: "a fractional revision", status: { server_now: NOW, announcement: { ...good, revision: 1.5 } } },
    { name: "a revision in text", status: { server_now: NOW, announcement: { ...good, revision: "2" } } },
    { name: "revision 0", status: { server_now: NOW, announcement: { ...good, revision: 0 } } },
    { name: "an unreadable start", status: { server_now: NOW, announcement: { ...good, starts_at: "tomorrow" } } },
    { name: "a start equal to the end", status: { server_now: NOW, announcement: { ...good, expires_at: good.starts_at } } },
    { name: "a start after the end", status: { server_now: NOW, announcement: { ...good, starts_at: "2026-06-01T15:00:00Z" } } },
  ])("refuses $name", ({ status }) => {
    expect(() => validateStatus(status)).toThrow("Invalid maintenance status");
  });
});

describe("maintenanceMessage", () => {
  it.each([
    [30_000, "Scheduled maintenance begins in 1 minute. Please save your work and close VELMORA."],
    [60_000, "Scheduled maintenance begins in 1 minute. Please save your work and close VELMORA."],
    [61_000, "Scheduled maintenance begins in 2 minutes. Please save your work and close VELMORA."],
    [45 * 60_000, "Scheduled maintenance begins in 45 minutes. Please save your work and close VELMORA."],
    [0, "Scheduled maintenance is due now. Please save your work and close VELMORA."],
    [-5_000, "Scheduled maintenance is due now. Please save your work and close VELMORA."],
  ])("%i ms reads %s", (ms, text) => {
    expect(maintenanceMessage(ms)).toBe(text);
  });
});

describe("nextPollDelay", () => {
  it.each([
    [0, 60_000],
    [1, 120_000],
    [2, 240_000],
    [3, 300_000],
    [9, 300_000],
  ])("after %i failures in a row waits %i ms plus up to 15 s", (failures, base) => {
    expect(nextPollDelay(failures, 0)).toBe(base);
    expect(nextPollDelay(failures, 0.999)).toBeCloseTo(base + 14_985);
  });
});
