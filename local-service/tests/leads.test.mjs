// Leads in the stand-in: the seeded pipeline, the checks of a lead and of an
// activity, and the side effects the service owns (system entries, the
// follow-up's command-center item, appointment calendar events, conversion
// into a project and a contact, archive clean-up, deletion keeping history),
// the leads colour and the command-center scopes.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const HARBOR = "owner@harborline.test";
const NOW = "2026-12-13T17:00:00Z";

const body = (fields = {}) => ({
  business_id: 2,
  customer_name: "Quinn Zephyr",
  project_name: "Attic conversion",
  phone: null,
  email: "quinn@example.com",
  opportunity_description: null,
  notes: null,
  last_contact_date: null,
  next_follow_up_date: "2026-12-20",
  next_follow_up_time: "09:30",
  status: "active",
  calendar_reminder_minutes: 30,
  calendar_reminder_time: "08:00",
  ...fields,
});

const activity = (fields = {}) => ({
  activity_type: "phone_call",
  outcome: null,
  note: null,
  activity_date: "2026-12-13",
  status: null,
  add_to_calendar: false,
  appointment_date: null,
  appointment_start_time: null,
  appointment_end_time: null,
  appointment_timezone: "America/Denver",
  ...fields,
});

describe("leads", () => {
  const service = useService({ now: NOW, signIn: [OWNER, ADMIN, CREW, HARBOR] });
  const { tokens } = service;
  const call = (method, path, payload, email = OWNER) => service.request(method, path, { token: tokens[email], body: payload });
  const create = async (fields) => {
    const answer = await call("POST", "/leads", body(fields));
    assert.equal(answer.status, 201, answer.text);
    return answer.json;
  };
  const activitiesOf = async (leadId) => (await call("GET", `/leads/${leadId}/activities`)).json;
  const leadItem = async (leadId) =>
    (await call("GET", "/command-center/items?all_businesses=true")).json.find(
      (item) => item.source_type === "lead" && item.source_id === leadId,
    );
  const events = () => service.store.table("calendar-events");

  it("seeds about four hundred leads of every shape, and lists only the customer's own", async () => {
    const leads = (await call("GET", "/leads")).json;
    assert.ok(leads.length >= 380 && leads.length <= 420, `${leads.length} leads`);
    const has = (predicate, what) => assert.ok(leads.some(predicate), what);
    for (const status of ["active", "waiting", "lost", "converted"]) has((lead) => lead.status === status, status);
    has(
      (lead) => lead.status === "converted" && lead.archived_at !== null && lead.converted_project_id !== null,
      "converted and archived",
    );
    has((lead) => lead.status === "converted" && lead.archived_at === null, "converted, not archived");
    has((lead) => lead.next_follow_up_date === null, "no follow-up");
    has((lead) => lead.next_follow_up_date === "2026-12-13", "due today");
    has((lead) => lead.next_follow_up_date !== null && lead.next_follow_up_date < "2026-12-13", "overdue");
    has((lead) => lead.next_follow_up_date > "2026-12-13", "ahead");
    has((lead) => lead.next_follow_up_time?.length === 8, "a time with seconds");
    has((lead) => !("calendar_reminder_minutes" in lead), "reminder absent");
    has((lead) => lead.calendar_reminder_minutes === null, "reminder off");
    assert.ok(leads.every((lead) => lead.business_id === 2 || lead.business_id === 3));
    assert.ok(leads.every((lead) => !("customer_id" in lead)));

    const histories = await Promise.all(leads.slice(0, 120).map((lead) => activitiesOf(lead.id)));
    const all = histories.flat();
    const types = new Set(all.map((entry) => entry.activity_type));
    for (const type of [
      "follow_up_updated",
      "status_updated",
      "lead_archived",
      "lead_restored",
      "voicemail_drop",
      "meeting",
      "phone_call",
    ])
      assert.ok(types.has(type), type);
    const appointments = all.filter((entry) => entry.appointment_date);
    assert.ok(
      appointments.some((entry) => entry.appointment_start_time === null),
      "all-day",
    );
    assert.ok(
      appointments.some((entry) => entry.appointment_start_time !== null),
      "timed",
    );
    for (const status of ["scheduled", "completed", "cancelled"])
      assert.ok(
        appointments.some((entry) => entry.appointment_status === status),
        status,
      );
    assert.ok(
      appointments.some((entry) => entry.appointment_timezone === "America/New_York"),
      "another zone",
    );
    for (const history of histories) {
      const times = history.map((entry) => entry.occurred_at);
      assert.deepEqual(times, [...times].sort().reverse(), "newest first");
    }
    const harbor = (await call("GET", "/leads", undefined, HARBOR)).json;
    assert.ok(harbor.length > 0 && harbor.every((lead) => !leads.some((own) => own.id === lead.id)));
  });

  it("creates and edits a lead, with system entries for follow-up and status and the follow-up's command-center item", async () => {
    const lead = await create();
    assert.equal(lead.calendar_reminder_minutes, 30);
    assert.equal((await leadItem(lead.id)).is_completed, false);

    const edited = await call(
      "PATCH",
      `/leads/${lead.id}`,
      body({ status: "waiting", next_follow_up_date: null, next_follow_up_time: null, calendar_reminder_minutes: null }),
    );
    assert.equal(edited.status, 200, edited.text);
    assert.deepEqual(
      [edited.json.status, edited.json.next_follow_up_date, edited.json.calendar_reminder_minutes],
      ["waiting", null, null],
    );
    const history = await activitiesOf(lead.id);
    assert.deepEqual(history.map((entry) => [entry.activity_type, entry.is_system]).sort(), [
      ["follow_up_updated", true],
      ["status_updated", true],
    ]);
    const statusEntry = history.find((entry) => entry.activity_type === "status_updated");
    assert.deepEqual([statusEntry.previous_status, statusEntry.next_status], ["active", "waiting"]);
    assert.equal((await leadItem(lead.id)).is_completed, true);

    // The same body again changes nothing and writes nothing.
    await call("PATCH", `/leads/${lead.id}`, body({ status: "waiting", next_follow_up_date: null, next_follow_up_time: null }));
    assert.equal((await activitiesOf(lead.id)).length, 2);
  });

  it("refuses a lead that breaks a rule, naming the field", async () => {
    const cases = [
      [{ customer_name: "   " }, "customer_name"],
      [{ next_follow_up_date: null, next_follow_up_time: "09:00" }, "next_follow_up_time"],
      [{ business_id: 5 }, "business_id"],
      [{ business_id: 1 }, "business_id"],
      [{ status: "converted" }, "status"],
      [{ next_follow_up_time: "25:00" }, "next_follow_up_time"],
    ];
    for (const [fields, field] of cases) {
      const answer = await call("POST", "/leads", body(fields));
      assert.equal(answer.status, 422, JSON.stringify(fields));
      assert.ok(
        answer.json.detail.some((entry) => entry.loc.at(-1) === field),
        `${JSON.stringify(fields)}: ${answer.text}`,
      );
    }
  });

  it("logs an activity: last contact, follow-up and status move with system entries; a scheduled appointment becomes a calendar event", async () => {
    const lead = await create();
    const answer = await call(
      "POST",
      `/leads/${lead.id}/activities`,
      activity({
        activity_type: "site_visit",
        outcome: "Spoke with customer",
        next_follow_up_date: "2026-12-16",
        next_follow_up_time: null,
        status: "waiting",
        add_to_calendar: true,
        appointment_date: "2026-12-18",
        appointment_start_time: "10:00",
        appointment_end_time: "11:30",
      }),
    );
    assert.equal(answer.status, 201, answer.text);
    const { lead: updated, activity: logged } = answer.json;
    assert.deepEqual(
      [updated.last_contact_date, updated.next_follow_up_date, updated.next_follow_up_time, updated.status],
      ["2026-12-13", "2026-12-16", null, "waiting"],
    );
    assert.deepEqual([logged.previous_status, logged.next_status, logged.appointment_status], ["active", "waiting", "scheduled"]);
    const event = events().get(logged.calendar_event_id);
    assert.deepEqual(
      [event.title, event.start_date, event.start_time, event.end_time, event.all_day],
      ["Site Visit: Quinn Zephyr", "2026-12-18", "10:00", "11:30", false],
    );
    const history = await activitiesOf(lead.id);
    assert.equal(history[0].id, logged.id, "the logged activity is the newest");
    assert.deepEqual(
      history
        .slice(1)
        .map((entry) => entry.activity_type)
        .sort(),
      ["follow_up_updated", "status_updated"],
    );
    assert.equal((await leadItem(lead.id)).due_on, "2026-12-16");

    // All day: blank times; no follow-up fields leave the follow-up alone.
    const allDay = await call(
      "POST",
      `/leads/${lead.id}/activities`,
      activity({
        activity_type: "meeting",
        add_to_calendar: true,
        appointment_date: "2026-12-19",
        appointment_start_time: "",
        appointment_end_time: "",
      }),
    );
    assert.equal(allDay.status, 201, allDay.text);
    assert.equal(events().get(allDay.json.activity.calendar_event_id).all_day, true);
    assert.equal(allDay.json.lead.next_follow_up_date, "2026-12-16");
  });

  it("refuses an activity that breaks a rule, and one on a converted lead that reschedules it", async () => {
    const lead = await create();
    const cases = [
      [{ activity_type: "email", add_to_calendar: true, appointment_date: "2026-12-18" }, "add_to_calendar"],
      [{ activity_type: "meeting", add_to_calendar: true }, "appointment_date"],
      [
        {
          activity_type: "meeting",
          add_to_calendar: true,
          appointment_date: "2026-12-18",
          appointment_start_time: "10:00",
          appointment_end_time: "",
        },
        "appointment_end_time",
      ],
      [
        {
          activity_type: "meeting",
          add_to_calendar: true,
          appointment_date: "2026-12-18",
          appointment_start_time: "10:00",
          appointment_end_time: "10:00",
        },
        "appointment_end_time",
      ],
      [{ appointment_timezone: "Mars/Olympus" }, "appointment_timezone"],
      [{ activity_type: "gossip" }, "activity_type"],
    ];
    for (const [fields, field] of cases) {
      const answer = await call("POST", `/leads/${lead.id}/activities`, activity(fields));
      assert.equal(answer.status, 422, JSON.stringify(fields));
      assert.ok(
        answer.json.detail.some((entry) => entry.loc.at(-1) === field),
        `${JSON.stringify(fields)}: ${answer.text}`,
      );
    }
    assert.equal((await call("POST", `/leads/${lead.id}/convert`)).status, 200);
    assert.equal((await call("POST", `/leads/${lead.id}/activities`, activity({ status: "lost" }))).status, 422);
    assert.equal(
      (await call("POST", `/leads/${lead.id}/activities`, activity({ next_follow_up_date: null, next_follow_up_time: null })))
        .status,
      422,
    );
    assert.equal((await call("POST", `/leads/${lead.id}/activities`, activity())).status, 201, "converted leads still log");
  });

  it("moves, completes and cancels a scheduled appointment with its calendar event", async () => {
    const lead = await create();
    const logged = (
      await call(
        "POST",
        `/leads/${lead.id}/activities`,
        activity({ activity_type: "meeting", add_to_calendar: true, appointment_date: "2026-12-18" }),
      )
    ).json.activity;
    const eventId = logged.calendar_event_id;
    const full = {
      activity_type: "inspection",
      note: " Bring the ladder ",
      appointment_date: "2026-12-21",
      appointment_start_time: "13:00",
      appointment_end_time: "14:00",
      appointment_timezone: "America/Phoenix",
      appointment_status: "scheduled",
    };
    const moved = await call("PATCH", `/leads/${lead.id}/activities/${logged.id}`, full);
    assert.equal(moved.status, 200, moved.text);
    assert.equal(moved.json.note, "Bring the ladder");
    const event = events().get(eventId);
    assert.deepEqual(
      [event.title, event.start_date, event.start_time, event.timezone, event.version],
      ["Inspection: Quinn Zephyr", "2026-12-21", "13:00", "America/Phoenix", 2],
    );

    const problems = [
      { ...full, appointment_date: null },
      { ...full, appointment_end_time: null },
      { ...full, appointment_end_time: "12:00" },
    ];
    for (const change of problems)
      assert.equal(
        (await call("PATCH", `/leads/${lead.id}/activities/${logged.id}`, change)).status,
        422,
        JSON.stringify(change),
      );

    const completed = await call("PATCH", `/leads/${lead.id}/activities/${logged.id}`, {
      ...full,
      appointment_status: "completed",
    });
    assert.deepEqual(
      [completed.json.appointment_status, completed.json.calendar_event_is_completed, events().get(eventId).is_completed],
      ["completed", true, true],
    );
    const cancelled = await call("PATCH", `/leads/${lead.id}/activities/${logged.id}`, { appointment_status: "cancelled" });
    assert.deepEqual(
      [cancelled.json.appointment_status, cancelled.json.calendar_event_id, events().get(eventId)],
      ["cancelled", null, null],
    );
    assert.equal((await call("PATCH", `/leads/${lead.id}/activities/${logged.id}`, full)).status, 409);
    const plain = (await call("POST", `/leads/${lead.id}/activities`, activity())).json.activity;
    assert.equal(
      (await call("PATCH", `/leads/${lead.id}/activities/${plain.id}`, { appointment_status: "cancelled" })).status,
      409,
    );
  });

  it("converts a lead into a project and a customer contact, once, for administrators only", async () => {
    const lead = await create({ opportunity_description: "Dormer and stairs" });
    service.store.findUserByEmail(CREW).permissions = ["leads", "projects"];
    assert.equal((await call("POST", `/leads/${lead.id}/convert`, undefined, CREW)).status, 403);
    assert.equal((await call("DELETE", `/leads/${lead.id}`, undefined, CREW)).status, 403);
    const answer = await call("POST", `/leads/${lead.id}/convert`, undefined, ADMIN);
    assert.equal(answer.status, 200, answer.text);
    const project = service.store.table("projects").get(answer.json.project_id);
    assert.deepEqual([project.name, project.business_id, project.description], ["Attic conversion", 2, "Dormer and stairs"]);
    assert.ok(
      service.store
        .table("contacts")
        .where(
          (contact) => contact.name === "Quinn Zephyr" && contact.contact_type === "customer" && contact.business_ids.includes(2),
        ).length === 1,
    );
    const converted = (await call("GET", "/leads")).json.find((entry) => entry.id === lead.id);
    assert.deepEqual([converted.status, converted.converted_project_id], ["converted", project.id]);
    assert.equal((await call("POST", `/leads/${lead.id}/convert`)).status, 409);
  });

  it("archives only converted leads, clearing the follow-up and scheduled appointments; restores them", async () => {
    const lead = await create();
    assert.equal((await call("POST", `/leads/${lead.id}/archive`)).status, 409);
    const logged = (
      await call(
        "POST",
        `/leads/${lead.id}/activities`,
        activity({ activity_type: "showing", add_to_calendar: true, appointment_date: "2026-12-22" }),
      )
    ).json.activity;
    await call("POST", `/leads/${lead.id}/convert`);
    const archived = await call("POST", `/leads/${lead.id}/archive`);
    assert.equal(archived.status, 200, archived.text);
    assert.deepEqual([archived.json.next_follow_up_date, archived.json.archived_at !== null], [null, true]);
    const history = await activitiesOf(lead.id);
    assert.equal(history.find((entry) => entry.id === logged.id).appointment_status, "cancelled");
    assert.equal(events().get(logged.calendar_event_id), null);
    assert.ok(history.some((entry) => entry.activity_type === "lead_archived" && entry.is_system));
    assert.equal((await leadItem(lead.id)).is_completed, true);
    assert.equal((await call("POST", `/leads/${lead.id}/activities`, activity())).status, 409);
    assert.equal((await call("POST", `/leads/${lead.id}/archive`)).status, 409);

    const restored = await call("POST", `/leads/${lead.id}/restore`);
    assert.equal(restored.json.archived_at, null);
    assert.equal((await activitiesOf(lead.id))[0].activity_type, "lead_restored");
    assert.equal((await call("POST", `/leads/${lead.id}/restore`)).status, 409);
  });

  it("deletes a lead for good, keeping its activity history and dropping its command-center item", async () => {
    const lead = await create();
    await call("POST", `/leads/${lead.id}/activities`, activity({ note: "Called twice" }));
    assert.equal((await call("DELETE", `/leads/${lead.id}`)).status, 204);
    assert.equal((await call("GET", `/leads/${lead.id}/activities`)).status, 404);
    assert.ok(!(await call("GET", "/leads")).json.some((entry) => entry.id === lead.id));
    assert.equal(
      service.store.table("lead-activities").where((entry) => entry.lead_id === lead.id && entry.note === "Called twice").length,
      1,
    );
    assert.equal(await leadItem(lead.id), undefined);
    assert.equal((await call("DELETE", `/leads/${lead.id}`)).status, 404);
  });

  it("keeps each member's leads colour, refuses a bad one and colours the calendar's follow-ups with it", async () => {
    assert.deepEqual((await call("GET", "/settings/leads-color", undefined, ADMIN)).json, { color: "#d97706" });
    assert.deepEqual((await call("GET", "/settings/leads-color")).json, { color: "#0f766e" });
    for (const color of ["red", "#12345", "#12345g", ""])
      assert.equal((await call("PUT", "/settings/leads-color", { color }, ADMIN)).status, 422, color);
    assert.deepEqual((await call("PUT", "/settings/leads-color", { color: "#ABCDEF" }, ADMIN)).json, { color: "#abcdef" });
    assert.deepEqual((await call("GET", "/settings/leads-color", undefined, ADMIN)).json, { color: "#abcdef" });
    assert.deepEqual((await call("GET", "/settings/leads-color")).json, { color: "#0f766e" });
    const range = (await call("GET", "/calendar?start=2026-12-01&end=2026-12-31", undefined, ADMIN)).json;
    assert.ok(
      range.lead_follow_ups.length > 0 && range.lead_follow_ups.every((followUp) => followUp.display_color === "#abcdef"),
    );
  });

  it("lists command-center items by scope: all workspaces, personal, one business", async () => {
    const all = (await call("GET", "/command-center/items?all_businesses=true")).json;
    const leads = (await call("GET", "/leads")).json;
    const open = leads.filter((lead) => lead.next_follow_up_date && !lead.archived_at);
    const leadItems = all.filter((item) => item.source_type === "lead" && !item.is_completed);
    assert.deepEqual(
      leadItems.map((item) => item.source_id).sort((a, b) => a - b),
      open.map((lead) => lead.id).sort((a, b) => a - b),
    );
    assert.ok(all.some((item) => item.source_type !== "lead" && item.is_completed));
    assert.ok(all.some((item) => item.source_type !== null && item.source_type !== "lead"));
    const personal = (await call("GET", "/command-center/items?personal=true")).json;
    assert.ok(personal.length > 0 && personal.every((item) => item.business_id === null));
    assert.deepEqual((await call("GET", "/command-center/items?personal=true", undefined, ADMIN)).json, []);
    const business = (await call("GET", "/command-center/items?business_id=3")).json;
    assert.ok(business.length > 0 && business.every((item) => item.business_id === 3));
    assert.equal((await call("GET", "/command-center/items")).status, 422);
  });
});
