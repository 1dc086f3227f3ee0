import { ApiError } from "@/lib/api";
import type { CalendarEvent, CalendarEventExport, CalendarExportProvider } from "@/records/calendar";
import { makeEvent } from "../testing/calendarFixtures";
import {
  decodeProviderId,
  encodeProviderCalendarId,
  encodeProviderEventId,
  formatCleanupMarker,
  type NativeCalendarEventPayload,
} from "../sync/calendarSynchronization";
import { defaultDestinationId } from "../connection/defaultDestination";
import { exportSavedEvent, restoreEventExport, type ExportContext, type ExportOperations } from "./eventExport";

const NOW = "2026-03-10T18:00:00.000Z";
const GOOGLE = encodeProviderCalendarId("google", "primary");
const CREW = encodeProviderCalendarId("google", "crew");
const OUTLOOK = encodeProviderCalendarId("microsoft", "AAMkCalendar");

/**
 * A provider and an export store in memory. Every write is logged in order;
 * `failAt` makes the n-th operation of a kind throw.
 */
function fakeWorld(options: { newIdOnWrite?: boolean; missing?: boolean; failAt?: Record<string, unknown> } = {}) {
  const external = new Map<string, string>();
  const exports = new Map<CalendarExportProvider, Omit<CalendarEventExport, "provider">>();
  const log: string[] = [];
  let next = 1;
  const fail = (kind: string) => {
    if (options.failAt && kind in options.failAt) {
      const failure = options.failAt[kind];
      delete options.failAt[kind];
      throw failure;
    }
  };
  const operations: ExportOperations = {
    async createEvent(payload: NativeCalendarEventPayload) {
      fail("create");
      const calendar = decodeProviderId(payload.calendarId)!;
      if (options.missing) return { externalEventId: "", destinationCalendarId: payload.calendarId, missing: true };
      let id = payload.externalEventId;
      if (!id || !external.has(id) || options.newIdOnWrite)
        id = encodeProviderEventId(calendar.provider, `e${next++}`, calendar.id);
      external.set(id, payload.title);
      log.push(`create ${decodeProviderId(id)!.id}`);
      return { externalEventId: id, destinationCalendarId: payload.calendarId, missing: false };
    },
    async deleteEvent(id) {
      fail("delete");
      log.push(`delete ${decodeProviderId(id)?.id ?? id}`);
      return external.delete(id) ? { deleted: true, missing: false } : { deleted: false, missing: true };
    },
    async writeExport(_eventId, provider, record) {
      fail("write");
      exports.set(provider, record);
      const marker = record.last_error?.startsWith("velmora-calendar-cleanup") ? " marker" : "";
      log.push(`record ${provider} ${record.export_status}${marker}`);
    },
    async dropExport(_eventId, provider) {
      fail("drop");
      exports.delete(provider);
      log.push(`drop ${provider}`);
    },
    now: () => NOW,
  };
  return { external, exports, log, operations };
}

type Setting = { destination?: string | null; ready?: boolean; enabled?: boolean };

function context(
  world: ReturnType<typeof fakeWorld>,
  { destination: chosen, ready, enabled, ...changes }: Partial<Omit<ExportContext, "enabled">> & Setting = {},
) {
  let destination = chosen === undefined ? GOOGLE : chosen;
  const shown = {
    warning: "unset" as string | null,
    panel: null as string | null,
    chosen: [] as Array<string | null>,
    reloads: 0,
  };
  const ctx: ExportContext = {
    available: () => true,
    enabled: () => enabled ?? true,
    destinationId: () => destination,
    deviceName: "Apple Calendar",
    ensureCalendarReady: async () => ready ?? true,
    lastReadinessMessage: () => null,
    chooseDestination: (id) => {
      destination = id;
      shown.chosen.push(id);
    },
    setWarning: (text) => void (shown.warning = text),
    setPanelMessage: (text) => void (shown.panel = text),
    setStatus: () => undefined,
    reloadConnections: async () => void (shown.reloads += 1),
    refresh: async () => undefined,
    operations: world.operations,
    ...changes,
  };
  return { ctx, shown };
}

function exported(
  world: ReturnType<typeof fakeWorld>,
  provider: CalendarExportProvider,
  destination: string,
  id: string,
  extra: Partial<CalendarEventExport> = {},
): CalendarEventExport {
  world.external.set(id, "existing");
  return {
    provider,
    destination_calendar_id: destination,
    external_event_id: id,
    export_status: "exported",
    exported_event_version: 1,
    exported_at: "2026-03-01T00:00:00Z",
    last_error: null,
    ...extra,
  };
}

const saved = (exports: CalendarEventExport[] = []): CalendarEvent =>
  makeEvent({ id: 5, title: "Roof check", version: 2, exports });

describe("export step", () => {
  it("exports a new event and records it under the destination's provider", async () => {
    const world = fakeWorld();
    const { ctx, shown } = context(world);
    await exportSavedEvent(saved(), null, ctx);
    expect(world.log).toEqual(["create e1", "record google exported", "record google exported"]);
    expect(world.exports.get("google")).toEqual({
      destination_calendar_id: GOOGLE,
      external_event_id: encodeProviderEventId("google", "e1", "primary"),
      export_status: "exported",
      exported_event_version: 2,
      exported_at: NOW,
      last_error: null,
    });
    expect(shown).toMatchObject({ warning: null, chosen: [GOOGLE] });
  });

  it("writes over the copy in the same calendar, and when the destination answers a new id lists the old one before removing it", async () => {
    const world = fakeWorld();
    const old = exported(world, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"));
    await exportSavedEvent(saved([old]), saved([old]), context(world).ctx);
    expect(world.log).toEqual(["create old", "record google exported", "record google exported"]);

    const fresh = fakeWorld({ newIdOnWrite: true });
    const previous = exported(fresh, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"));
    await exportSavedEvent(saved([previous]), saved([previous]), context(fresh).ctx);
    expect(fresh.log).toEqual(["create e1", "record google exported marker", "delete old", "record google exported"]);
    expect(fresh.exports.get("google")?.last_error).toBeNull();
    expect([...fresh.external.keys()]).toEqual([encodeProviderEventId("google", "e1", "primary")]);
  });

  it("moves the copy to another provider new first and drops the old provider's record once its event is gone", async () => {
    const world = fakeWorld();
    const old = exported(world, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"));
    await exportSavedEvent(saved([old]), saved([old]), context(world, { destination: OUTLOOK }).ctx);
    expect(world.log).toEqual([
      "create e1",
      "record microsoft exported marker",
      "delete old",
      "record microsoft exported",
      "drop google",
    ]);
    expect([...world.exports.keys()]).toEqual(["microsoft"]);
  });

  it("moves the copy to another calendar of the same provider", async () => {
    const world = fakeWorld();
    const old = exported(world, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"));
    await exportSavedEvent(saved([old]), saved([old]), context(world, { destination: CREW }).ctx);
    expect(world.log).toEqual(["create e1", "record google exported marker", "delete old", "record google exported"]);
    expect(world.exports.get("google")?.destination_calendar_id).toBe(CREW);
  });

  it("records a disconnected provider without a warning and reads the connections again", async () => {
    const world = fakeWorld({ failAt: { create: new ApiError("Google Calendar is not connected.", 409) } });
    const old = exported(world, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"));
    const { ctx, shown } = context(world);
    await exportSavedEvent(saved([old]), saved([old]), ctx);
    expect(world.exports.get("google")).toMatchObject({
      export_status: "failed",
      external_event_id: old.external_event_id,
      last_error: "Google Calendar is not connected.",
    });
    expect(shown).toMatchObject({ warning: null, panel: null, reloads: 1 });
  });

  it("records a copy the destination no longer has as missing, and the next save creates a new one", async () => {
    const world = fakeWorld({ missing: true });
    const old = exported(world, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"));
    await exportSavedEvent(saved([old]), saved([old]), context(world).ctx);
    const missing = { provider: "google" as const, ...world.exports.get("google")! };
    expect(missing).toMatchObject({
      export_status: "missing",
      external_event_id: null,
      last_error: "The linked calendar event could not be found. It will be recreated on the next save.",
    });

    const next = fakeWorld();
    await exportSavedEvent(saved([missing]), saved([missing]), context(next).ctx);
    expect(next.log).toEqual(["create e1", "record google exported", "record google exported"]);
  });

  it("removes the copy and its record when synchronization is off, and does nothing for an event never exported", async () => {
    const world = fakeWorld();
    const old = exported(world, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"), {
      last_error: formatCleanupMarker([encodeProviderEventId("google", "older", "primary")]),
    });
    world.external.set(encodeProviderEventId("google", "older", "primary"), "older");
    await exportSavedEvent(saved([old]), saved([old]), context(world, { enabled: false }).ctx);
    expect(world.log).toEqual(["delete older", "delete old", "drop google"]);
    const idle = fakeWorld();
    await exportSavedEvent(saved(), saved(), context(idle, { enabled: false }).ctx);
    expect(idle.log).toEqual([]);
  });

  it("records an event saved while no destination is ready, keeping a previous cleanup list", async () => {
    const world = fakeWorld();
    const { ctx, shown } = context(world, {
      ready: false,
      lastReadinessMessage: () => "No writable calendar destinations are available.",
    });
    await exportSavedEvent(saved(), null, ctx);
    const text = "VELMORA saved this event, but it was not synchronized. No writable calendar destinations are available.";
    expect(world.exports.get("google")).toMatchObject({ export_status: "failed", external_event_id: null, last_error: text });
    expect(shown.warning).toBe(text);

    const marker = formatCleanupMarker(["velmora-calendar:v1:x"]);
    const kept = fakeWorld();
    const previous = exported(kept, "google", GOOGLE, encodeProviderEventId("google", "old", "primary"), {
      export_status: "failed",
      last_error: marker,
    });
    await exportSavedEvent(saved([previous]), saved([previous]), context(kept, { ready: false }).ctx);
    expect(kept.exports.get("google")).toMatchObject({ last_error: marker, external_event_id: previous.external_event_id });
  });

  it("shows any other failure as the page's warning and the panel's message", async () => {
    const world = fakeWorld({ failAt: { create: new Error("Provider timed out.") } });
    const { ctx, shown } = context(world);
    await exportSavedEvent(saved(), null, ctx);
    expect(shown).toMatchObject({
      warning: "VELMORA saved this event, but Calendar Synchronization failed: Provider timed out.",
      panel: "Provider timed out.",
    });
    expect(world.exports.get("google")).toMatchObject({ export_status: "failed", last_error: "Provider timed out." });
  });

  it("lists a copy it made but could not record, so that nothing is left behind", async () => {
    const world = fakeWorld({ failAt: { write: new Error("Service unavailable.") } });
    await exportSavedEvent(saved(), null, context(world).ctx);
    const record = world.exports.get("google")!;
    expect(record).toMatchObject({
      export_status: "failed",
      external_event_id: null,
      last_error: formatCleanupMarker([encodeProviderEventId("google", "e1", "primary")]),
    });
    await exportSavedEvent(
      saved([{ provider: "google", ...record }]),
      saved([{ provider: "google", ...record }]),
      context(world).ctx,
    );
    expect([...world.external.keys()]).toEqual([encodeProviderEventId("google", "e2", "primary")]);
  });
});

// The desktop client and a plain browser: no device calendar, so no destination is no device write.
describe("export step where no device calendar exists", () => {
  const listed = [GOOGLE, CREW, OUTLOOK].map((id) => ({
    id,
    title: id,
    sourceTitle: "",
    color: "#000000",
    provider: "google",
    accountName: null,
  }));
  const businessCalendars: Record<number, string | null> = { 2: CREW, 3: null };
  const here = (nothingToSyncTo = false): Pick<ExportContext, "nothingToSyncTo" | "defaultDestinationFor"> => ({
    nothingToSyncTo: () => nothingToSyncTo,
    defaultDestinationFor: (event) =>
      defaultDestinationId({
        deviceCalendarAvailable: false,
        destinations: nothingToSyncTo ? [] : listed,
        businessCalendarId: businessCalendars[event.business_id ?? 0] ?? null,
      }),
  });
  const inBusiness = (businessId: number, exports: CalendarEventExport[] = []) =>
    makeEvent({ ...saved(exports), business_id: businessId });

  it.each([
    ["the business's own calendar", 2, CREW],
    ["the connected account's first calendar for a business without one", 3, GOOGLE],
  ])("copies a new event left on the default calendar to %s", async (_case, businessId, destination) => {
    const world = fakeWorld();
    const { ctx, shown } = context(world, { destination: null, ...here() });
    await exportSavedEvent(inBusiness(businessId), null, ctx);
    expect(world.exports.get("google")).toMatchObject({
      destination_calendar_id: destination,
      export_status: "exported",
      last_error: null,
    });
    expect(shown).toMatchObject({ warning: null, chosen: [destination] });
  });

  it("saves a new event without a copy, a record or a warning when no account is connected", async () => {
    const world = fakeWorld();
    const { ctx, shown } = context(world, { destination: null, ready: false, ...here(true) });
    await exportSavedEvent(inBusiness(2), null, ctx);
    expect(world.log).toEqual([]);
    expect(shown).toMatchObject({ warning: null, panel: null, chosen: [] });
  });

  it("still records an event already linked whose account is gone", async () => {
    const world = fakeWorld();
    const old = exported(world, "google", CREW, encodeProviderEventId("google", "old", "crew"));
    const { ctx, shown } = context(world, { destination: CREW, ready: false, ...here(true) });
    await exportSavedEvent(inBusiness(2, [old]), inBusiness(2, [old]), ctx);
    expect(world.exports.get("google")).toMatchObject({ export_status: "failed", external_event_id: old.external_event_id });
    expect(shown.warning).toMatch(/^VELMORA saved this event, but it was not synchronized\. /);
  });
});

describe("restore after an undone delete", () => {
  it("recreates the copy in the deleted export's destination", async () => {
    const world = fakeWorld();
    const deleted = exported(world, "google", CREW, encodeProviderEventId("google", "gone", "crew"));
    world.external.clear();
    const { ctx, shown } = context(world);
    await restoreEventExport(makeEvent({ id: 9, version: 1 }), deleted, ctx);
    expect(world.exports.get("google")).toMatchObject({
      destination_calendar_id: CREW,
      export_status: "exported",
      external_event_id: encodeProviderEventId("google", "e1", "crew"),
      last_error: null,
    });
    expect(shown).toMatchObject({ warning: null, chosen: [CREW] });
  });

  it("records a failed restoration and says so in the warning", async () => {
    const world = fakeWorld({ failAt: { create: new Error("Provider timed out.") } });
    const deleted = exported(world, "google", CREW, encodeProviderEventId("google", "gone", "crew"));
    const { ctx, shown } = context(world);
    await restoreEventExport(makeEvent({ id: 9 }), deleted, ctx);
    expect(shown.warning).toBe(
      "VELMORA restored this event, but Calendar Synchronization restoration failed: Provider timed out.",
    );
    expect(world.exports.get("google")).toMatchObject({
      export_status: "failed",
      external_event_id: null,
      last_error: "Provider timed out.",
    });
  });
});
