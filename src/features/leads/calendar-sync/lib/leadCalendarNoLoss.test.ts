/**
 * Lead calendar runs against the stand-in service and its fake Google
 * calendar: a failure injected at each step of a run (provider create,
 * update and delete, the storing of the map) loses no link. After a run
 * without faults the calendar holds exactly one event per wanted item in the
 * chosen calendar and none for items no longer wanted, and no event was
 * removed while the stored map still linked a wanted item to it.
 */
import { getBusinesses, updateBusiness } from "@/records/businesses";
import {
  createExternalEvent,
  decodeProviderId,
  deleteExternalEvent,
  encodeProviderCalendarId,
  updateExternalEvent,
} from "@/features/calendar/sync/calendarSynchronization";
import { getCommandCenterItems } from "@/records/commandCenter";
import { apiRequest } from "@/lib/api";
import { useAuthStore } from "@/lib/tokenStore";
import { startStandIn } from "@/test/standIn";
import { getLeads } from "@/records/leads";
import { activitiesInLeadOrder, readActivitiesByLead } from "../../api/leadCalendarActivities";
import { countPendingLeadCalendarChanges, wantedLeadCalendarItems } from "./leadCalendarItems";
import { parseLeadCalendarSyncState } from "./leadCalendarSyncState";
import { runLeadCalendarSync } from "./leadCalendarWrites";

// A customer with a small pipeline, so every case runs in moments: its owner's primary business.
const OWNER = "owner@harborline.test";
const BUSINESS_ID = 5;
const CREW = encodeProviderCalendarId("google", "crew-schedule@group.calendar.google.test");
const FAMILY = encodeProviderCalendarId("google", "family@group.calendar.google.test");
const EVENTS_PATH = "/api/v1/calendar/synchronization/:provider/events";

let standIn: Awaited<ReturnType<typeof startStandIn>>;
beforeAll(async () => {
  standIn = await startStandIn(OWNER);
}, 60_000);
afterAll(() => standIn.stop());

async function control(method: string, path: string, body?: object) {
  const answer = await standIn.fetch(`${standIn.origin}${path}`, {
    method,
    headers: body ? { "Content-Type": "application/json" } : {},
    body: body ? JSON.stringify(body) : undefined,
  });
  expect(answer.ok, `${method} ${path}`).toBe(true);
  return answer.status === 204 ? null : answer.json();
}

interface ProviderEvent {
  external_id: string;
  calendar_id: string;
  title: string;
  made_by_velmora: boolean;
}
const providerRead = async (): Promise<{ events: ProviderEvent[]; changes: Array<{ kind: string; external_id: string }> }> =>
  control("GET", `/api/v1/__test__/calendar-providers/google/events?email=${OWNER}`);

async function currentBusiness() {
  const list = await getBusinesses();
  return list.businesses.find((business) => business.id === BUSINESS_ID)!;
}

async function pageData() {
  const leads = await getLeads();
  const items = await getCommandCenterItems("all");
  const activities = activitiesInLeadOrder(await readActivitiesByLead(leads.map((lead) => lead.id)), leads);
  return { leads, items, activities, business: await currentBusiness() };
}

/** Removals that reached the provider while the stored map linked a wanted item to the event. */
const earlyDeletions: string[] = [];
let deletedIds: string[] = [];
/** The calendar page's exports the seed already holds: not the leads' business. */
let seededIds = new Set<string>();

/** One run as the page makes it, on the service's current data; every removal first checks the stored map. */
async function syncOnce() {
  const { leads, items, activities, business } = await pageData();
  const { followUps, appointments } = wantedLeadCalendarItems(leads, items, activities, business);
  const wantedKeys = new Set([...followUps, ...appointments].map((item) => item.key));
  return runLeadCalendarSync(leads, items, activities, business, {
    async deleteEvent(externalEventId) {
      const stored = parseLeadCalendarSyncState((await currentBusiness()).lead_calendar_sync_state);
      if (Object.entries(stored).some(([key, entry]) => wantedKeys.has(key) && entry.externalEventId === externalEventId)) {
        earlyDeletions.push(externalEventId);
      }
      const answer = await deleteExternalEvent(externalEventId);
      if (answer.deleted) deletedIds.push(decodeProviderId(externalEventId)!.id);
      return answer;
    },
    updateEvent: updateExternalEvent,
    upsertEvent: createExternalEvent,
    persistState: (text) => updateBusiness(BUSINESS_ID, { lead_calendar_sync_state: text }),
  });
}

/** Exactly one VELMORA event per wanted item, all in `destination` and all linked; nothing pending. */
async function expectCalendarMatchesLeads(destination: string) {
  const { leads, items, activities, business } = await pageData();
  const { followUps, appointments } = wantedLeadCalendarItems(leads, items, activities, business);
  const map = parseLeadCalendarSyncState(business.lead_calendar_sync_state);
  expect(Object.keys(map).sort()).toEqual([...followUps, ...appointments].map((item) => item.key).sort());
  const linked = Object.values(map).map((entry) => decodeProviderId(entry.externalEventId)!.id);
  const { events, changes } = await providerRead();
  const ours = events.filter((event) => event.made_by_velmora && !seededIds.has(event.external_id));
  expect(ours.map((event) => event.external_id).sort()).toEqual([...linked].sort());
  expect(new Set(ours.map((event) => event.calendar_id))).toEqual(new Set([decodeProviderId(destination)!.id]));
  expect(countPendingLeadCalendarChanges(leads, items, activities, business)).toBe(0);
  expect(earlyDeletions).toEqual([]);
  // Every removal the provider saw went through the checked path above.
  const removed = changes.filter((change) => change.kind === "deleted").map((change) => change.external_id);
  expect(removed.sort()).toEqual([...deletedIds].sort());
}

const post = (path: string, body: object) =>
  apiRequest<{ id?: number; lead?: { id: number }; activity?: { id: number } }>(path, {
    method: "POST",
    body: JSON.stringify(body),
  });
const patch = (path: string, body: object) => apiRequest(path, { method: "PATCH", body: JSON.stringify(body) });

function newLead(name: string, fields: object = {}) {
  return post("/leads", {
    business_id: BUSINESS_ID,
    customer_name: name,
    project_name: "Dock",
    next_follow_up_date: "2099-01-02",
    next_follow_up_time: "23:30",
    status: "active",
    ...fields,
  });
}

function appointmentOf(leadId: number, type: string, fields: object) {
  const body = {
    activity_type: type,
    outcome: null,
    note: "Bring the ladder",
    activity_date: "2098-12-01",
    status: null,
    add_to_calendar: true,
    appointment_timezone: "America/Chicago",
    ...fields,
  };
  return post(`/leads/${leadId}/activities`, body);
}

/** A first clean run, then work of every kind for the next: a new follow-up, a changed one, a cleared one, a cancelled appointment. */
async function prepare(destination = CREW) {
  await control("POST", "/__control/reset");
  const { access_token } = await control("POST", "/api/v1/auth/login", { email: OWNER, password: "velmora-demo" });
  useAuthStore.setState({ token: access_token });
  earlyDeletions.length = 0;
  deletedIds = [];
  seededIds = new Set((await providerRead()).events.map((event) => event.external_id));
  await updateBusiness(BUSINESS_ID, { apple_calendar_id: CREW, apple_calendar_name: "Crew Schedule" });
  const leadIds: number[] = [];
  for (const [name, fields] of [
    ["Rosa Gray", {}],
    ["Zoë Šimić", { next_follow_up_time: null, notes: "Ключ под ковриком" }],
    ["Aiko 藤田", {}],
    ["Max 😀", {}],
  ] as const) {
    leadIds.push((await listLeadIds(name, () => newLead(name, fields)))!);
  }
  await appointmentOf(leadIds[0], "site_visit", {
    appointment_date: "2099-01-10",
    appointment_start_time: "09:00",
    appointment_end_time: "10:30",
  });
  const cancelled = await appointmentOf(leadIds[1], "meeting", {
    appointment_date: "2099-01-11",
    appointment_start_time: "",
    appointment_end_time: "",
  });
  const first = await syncOnce();
  expect(first.failures).toEqual([]);
  expect(first.successes).toBeGreaterThanOrEqual(6);

  await patch(`/leads/${leadIds[2]}`, { notes: "Call after 5 pm" });
  await patch(`/leads/${leadIds[3]}`, { next_follow_up_date: null, next_follow_up_time: null });
  await patch(`/leads/${leadIds[1]}/activities/${cancelled.activity!.id}`, { appointment_status: "cancelled" });
  await newLead("Quinn Newlead", { next_follow_up_date: "2099-12-31" });
  if (destination !== CREW) await updateBusiness(BUSINESS_ID, { apple_calendar_id: destination, apple_calendar_name: "Family" });
}

/** The id of the lead the create made. */
async function listLeadIds(name: string, create: () => Promise<unknown>): Promise<number | undefined> {
  await create();
  return (await getLeads()).find((lead) => lead.customer_name === name)?.id;
}

describe("lead calendar runs against the stand-in", () => {
  it.each([
    ["provider create", { path: EVENTS_PATH, method: "POST", mode: "respond", status: 500 }, CREW],
    ["provider update", { path: EVENTS_PATH, method: "PUT", mode: "respond", status: 502 }, CREW],
    ["provider update, answer lost after the change", { path: EVENTS_PATH, method: "PUT", mode: "drop" }, CREW],
    ["map store", { path: "/api/v1/businesses/:id", method: "PATCH", mode: "respond", status: 500 }, CREW],
    ["map store, answer lost after storing", { path: "/api/v1/businesses/:id", method: "PATCH", mode: "drop" }, CREW],
    ["old-event delete", { path: `${EVENTS_PATH}/:externalId`, method: "DELETE", mode: "respond", status: 500 }, CREW],
    ["provider create during a change of calendar", { path: EVENTS_PATH, method: "POST", mode: "respond", status: 500 }, FAMILY],
    [
      "old-event delete during a change of calendar",
      { path: `${EVENTS_PATH}/:externalId`, method: "DELETE", mode: "disconnect" },
      FAMILY,
    ],
  ])(
    "loses no link when the %s fails, and the next run finishes the work",
    async (_, fault, destination) => {
      await prepare(destination);
      await control("POST", "/__control/faults", { ...fault, times: 1 });
      const faulty = await syncOnce();
      expect(faulty.failures.length).toBeGreaterThan(0);
      expect((await providerRead()).events.length).toBeGreaterThan(0);
      await control("DELETE", "/__control/faults");

      const clean = await syncOnce();
      expect(clean.failures).toEqual([]);
      await expectCalendarMatchesLeads(destination);
      expect((await syncOnce()).successes).toBe(0);
    },
    60_000,
  );
});
