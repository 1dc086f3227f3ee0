// The calendar stand-in: the seed, range reads with recurring events expanded,
// events and their export records, reminders, reservations, and the fake
// Google and Microsoft calendars with their connection.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { historyOf } from "../src/history.mjs";
import { SEEDED_REMINDERS } from "../src/store/seed/calendar.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const HARBOR = "owner@harborline.test";

describe("calendar stand-in", () => {
  const service = useService({ now: "2026-12-13T17:00:00Z", signIn: [OWNER, ADMIN, HARBOR] });
  const { tokens } = service;
  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });
  const range = async (start, end, email = OWNER) => (await call(email, "GET", `/calendar?start=${start}&end=${end}`)).json;
  const EVENT = {
    title: "Spring change check",
    category: "business",
    business_id: 2,
    start_date: "2026-03-02",
    end_date: "2026-03-02",
    all_day: false,
    start_time: "08:30",
    end_time: "09:00",
    timezone: "America/Denver",
    recurrence_rule: "FREQ=WEEKLY;BYDAY=MO",
  };

  describe("seed and range", () => {
    it("holds about four hundred events six months around today with every kind the calendar shows", () => {
      // Besides the appointments the leads scheduled.
      const events = service.store
        .table("calendar-events")
        .where((event) => event.customer_id === 1 && event.event_type !== "lead_appointment");
      assert.ok(events.length >= 370 && events.length <= 420, `${events.length} events`);
      const dates = events.map((event) => event.start_date).sort();
      assert.ok(dates[0] <= "2026-06-15" && dates.at(-1) >= "2027-06-10");
      const has = (predicate, what) => assert.ok(events.some(predicate), what);
      has((event) => event.business_id === 2, "Denver");
      has((event) => event.business_id === 3, "Phoenix");
      has((event) => event.category === "personal", "personal");
      has((event) => event.all_day && event.end_date > event.start_date, "multi-day");
      has((event) => event.is_completed, "completed");
      has((event) => event.is_schedule_locked, "locked");
      has((event) => /BYDAY=/.test(event.recurrence_rule ?? ""), "weekly by weekday");
      has((event) => /FREQ=MONTHLY;COUNT=/.test(event.recurrence_rule ?? ""), "monthly by count");
      has((event) => /FREQ=DAILY;UNTIL=\d{8}T\d{6}Z/.test(event.recurrence_rule ?? ""), "daily until a date-time");
      has(
        (event) => event.exports.some((record) => record.export_status === "failed" && record.external_event_id === null),
        "failed export",
      );
      has((event) => event.exports.some((record) => record.export_status === "missing"), "missing export");
      const zones = service.store.table("businesses").where((business) => business.timezone === "");
      assert.equal(zones.length, 1);
    });

    it("lists only the member's events, with unique occurrence ids", async () => {
      const answer = await range("2026-11-29", "2027-01-09");
      const ids = answer.calendar_events.map((event) => event.occurrence.occurrence_id);
      assert.equal(new Set(ids).size, ids.length);
      assert.ok(answer.calendar_events.every((event) => event.end_date >= "2026-11-29" && event.start_date <= "2027-01-09"));
      assert.ok(answer.calendar_events.some((event) => event.category === "personal"));
      const admin = await range("2026-11-29", "2027-01-09", ADMIN);
      assert.ok(
        admin.calendar_events.every((event) => event.category === "business"),
        "personal events stay their owner's",
      );
      const harbor = await range("2026-11-29", "2027-01-09", HARBOR);
      assert.ok(harbor.calendar_events.every((event) => event.business_id === 5));
      assert.ok(
        answer.equipment_reservations.some((reservation) => reservation.has_conflict && reservation.conflict_count === 1),
      );
    });

    it("answers subcontractor visits on every day around today, of the businesses the user works in", async () => {
      // Today, 13 December 2026, is a Sunday: the visits run from Monday 7 to Sunday 20 December.
      const agenda = async (day, email = OWNER) =>
        (await call(email, "GET", `/calendar/agenda?day=${day}`)).json.subcontractor_schedules;
      for (const day of ["2026-12-07", "2026-12-12", "2026-12-13", "2026-12-14", "2026-12-20"]) {
        const visits = await agenda(day);
        assert.deepEqual(
          visits.map((visit) => visit.business_id),
          [2, 3],
          day,
        );
        assert.ok(
          visits.every((visit) => visit.scheduled_date === day && visit.subcontractor_name && visit.project_name),
          day,
        );
      }
      assert.deepEqual(await agenda("2026-12-21"), []);
      assert.equal((await range("2026-12-07", "2026-12-20")).subcontractor_schedules.length, 28);
      const harbor = await agenda("2026-12-13", HARBOR);
      assert.ok(harbor.length > 0 && harbor.every((visit) => [5, 6, 7].includes(visit.business_id)));
      // The foreman, given the calendar and kept to Canyon Remodeling.
      const foreman = service.store.findUserByEmail("frankie.foreman@velmora.test");
      foreman.permissions = [...foreman.permissions, "calendar"];
      service.store
        .collection("user-business-access")
        .set(foreman.id, { primary_business_id: 3, business_ids: [3], needs_review: false });
      const token = await service.signIn(foreman.email);
      const kept = (await service.request("GET", "/calendar/agenda?day=2026-12-13", { token })).json;
      assert.deepEqual(
        kept.subcontractor_schedules.map((visit) => visit.business_id),
        [3],
        "a member who works in Canyon Remodeling only",
      );
    });

    it("keeps a visit without its project when the project is deleted, and drops a deleted subcontractor's", async () => {
      const visits = (await range("2026-12-07", "2026-12-20")).subcontractor_schedules;
      const impactOf = async (visit) =>
        (await call(OWNER, "GET", `/field-notes/projects/${visit.project_id}/deletion-impact`)).json;
      let visit = null;
      for (const candidate of visits) if ((await impactOf(candidate)).can_delete) visit = visit ?? candidate;
      const sameProject = visits.filter((entry) => entry.project_id === visit.project_id).length;
      assert.equal((await impactOf(visit)).subcontractor_schedules_preserved, sameProject);
      assert.equal((await call(OWNER, "DELETE", `/field-notes/projects/${visit.project_id}/hard-delete`)).status, 204);
      const kept = (await range("2026-12-07", "2026-12-20")).subcontractor_schedules.find((entry) => entry.id === visit.id);
      assert.deepEqual([kept.project_id, kept.project_name, kept.subcontractor_name], [null, null, visit.subcontractor_name]);

      assert.equal((await call(OWNER, "DELETE", `/subcontractors/${visit.subcontractor_id}/permanent`)).status, 204);
      const left = (await range("2026-12-07", "2026-12-20")).subcontractor_schedules;
      assert.ok(left.length < visits.length && !left.some((entry) => entry.subcontractor_id === visit.subcontractor_id));
    });

    it("refuses reversed, overlong and malformed ranges", async () => {
      for (const path of [
        "/calendar?start=2026-12-10&end=2026-12-01",
        "/calendar?start=2026-01-01&end=2027-12-31",
        "/calendar?start=2026-12-01",
      ]) {
        assert.equal((await call(OWNER, "GET", path)).status, 422, path);
      }
    });

    it("reads the agenda of one day", async () => {
      const answer = (await call(OWNER, "GET", "/calendar/agenda?day=2026-12-14")).json;
      assert.ok(answer.calendar_events.length >= 1);
      assert.ok(answer.calendar_events.every((event) => event.start_date <= "2026-12-14" && event.end_date >= "2026-12-14"));
    });

    it("lists the open service items of the agenda's day with their due state on that day", async () => {
      const items = async (day) => (await call(OWNER, "GET", `/calendar/agenda?day=${day}`)).json.upcoming_maintenance;
      const today = await items("2026-12-13");
      const byItem = Object.fromEntries(today.map((item) => [item.service_item, item.is_due]));
      // Overdue by date and by reading, due today, and due later within the month; completed and far-off items stay out.
      assert.equal(byItem["Annual DOT inspection"], true);
      assert.equal(byItem["Registration renewal"], true);
      assert.equal(byItem["500-hour service"], true);
      assert.equal(byItem["1000-hour service"], undefined);
      assert.equal(byItem["Grease bucket pins"], undefined);
      assert.equal(byItem["Replace tracks"], undefined);
      // The day the agenda is read for decides: a week earlier the renewal is not yet due.
      const earlier = Object.fromEntries((await items("2026-12-06")).map((item) => [item.service_item, item.is_due]));
      assert.equal(earlier["Registration renewal"], false);
      assert.equal(
        (await call(HARBOR, "GET", "/calendar/agenda?day=2026-12-13")).json.upcoming_maintenance.some(
          (item) => item.service_item === "Annual DOT inspection",
        ),
        false,
      );
    });
  });

  describe("recurrence expansion", () => {
    const expand = async (fields, start, end) => {
      const created = await call(OWNER, "POST", "/calendar/events", { ...EVENT, ...fields });
      assert.equal(created.status, 201, created.text);
      return (await range(start, end)).calendar_events.filter((event) => event.id === created.json.id);
    };

    it("keeps wall-clock times across the spring and autumn changes", async () => {
      const spring = await expand({}, "2026-03-01", "2026-03-20");
      assert.deepEqual(
        spring.map((item) => [item.start_date, item.start_time, item.timezone]),
        [
          ["2026-03-02", "08:30", "America/Denver"],
          ["2026-03-09", "08:30", "America/Denver"],
          ["2026-03-16", "08:30", "America/Denver"],
        ],
      );
      const autumn = await expand(
        { start_date: "2026-10-25", end_date: "2026-10-25", recurrence_rule: "FREQ=DAILY;INTERVAL=3" },
        "2026-10-25",
        "2026-11-05",
      );
      assert.deepEqual(
        autumn.map((item) => item.start_date),
        ["2026-10-25", "2026-10-28", "2026-10-31", "2026-11-03"],
      );
      assert.ok(autumn.every((item) => item.start_time === "08:30" && item.occurrence.is_recurring));
    });

    for (const [rule, start, end, dates] of [
      ["FREQ=WEEKLY;BYDAY=MO,TH", "2026-03-01", "2026-03-14", ["2026-03-02", "2026-03-05", "2026-03-09", "2026-03-12"]],
      ["FREQ=WEEKLY;INTERVAL=2;BYDAY=MO", "2026-03-01", "2026-04-01", ["2026-03-02", "2026-03-16", "2026-03-30"]],
      ["FREQ=MONTHLY;COUNT=3", "2026-03-01", "2026-12-31", ["2026-03-02", "2026-04-02", "2026-05-02"]],
      ["FREQ=MONTHLY;COUNT=3", "2026-04-15", "2026-12-31", ["2026-05-02"]],
      ["FREQ=DAILY;UNTIL=20260305", "2026-03-01", "2026-03-31", ["2026-03-02", "2026-03-03", "2026-03-04", "2026-03-05"]],
      // 08:30 in Denver on 5 March is 15:30 UTC: an UNTIL of 15:29:59 ends the series the day before.
      ["FREQ=DAILY;UNTIL=20260305T152959Z", "2026-03-01", "2026-03-31", ["2026-03-02", "2026-03-03", "2026-03-04"]],
      ["FREQ=DAILY;UNTIL=20260305T153000Z", "2026-03-01", "2026-03-31", ["2026-03-02", "2026-03-03", "2026-03-04", "2026-03-05"]],
      ["FREQ=YEARLY;UNTIL=20290101", "2026-02-01", "2027-03-05", ["2026-03-02", "2027-03-02"]],
    ]) {
      it(`expands ${rule} within ${start} to ${end}`, async () => {
        assert.deepEqual(
          (await expand({ recurrence_rule: rule }, start, end)).map((item) => item.start_date),
          dates,
        );
      });
    }

    it("carries a multi-day series into a range its later days overlap", async () => {
      const items = await expand(
        { all_day: true, start_time: null, end_time: null, end_date: "2026-03-04", recurrence_rule: "FREQ=WEEKLY" },
        "2026-03-11",
        "2026-03-11",
      );
      assert.deepEqual(
        items.map((item) => [item.start_date, item.end_date]),
        [["2026-03-09", "2026-03-11"]],
      );
    });
  });

  describe("events", () => {
    it("creates, raises the version on each change, records history and deletes", async () => {
      const created = await call(OWNER, "POST", "/calendar/events", { ...EVENT, recurrence_rule: null });
      assert.equal(created.status, 201);
      assert.equal(created.json.version, 1);
      assert.equal(created.json.reminder_minutes, 15);
      assert.equal(created.json.display_color, "#2f6f9f");
      const id = created.json.id;
      const locked = await call(OWNER, "PATCH", `/calendar/events/${id}`, { is_schedule_locked: true });
      assert.equal(locked.json.version, 2);
      const moved = await call(OWNER, "PATCH", `/calendar/events/${id}`, { all_day: true });
      assert.deepEqual([moved.json.version, moved.json.start_time, moved.json.is_schedule_locked], [3, null, true]);
      assert.equal((await call(OWNER, "DELETE", `/calendar/events/${id}`)).status, 204);
      assert.equal((await call(OWNER, "GET", `/calendar/events/${id}`)).status, 404);
      const history = historyOf(service.store, 1)
        .filter((event) => event.object_type === "calendar_event" && event.object_id === id)
        .sort((a, b) => a.id - b.id);
      assert.deepEqual(
        history.map((event) => event.event_type),
        ["create", "update", "update", "delete"],
      );
    });

    for (const [name, body, field] of /** @satisfies {[name: string, body: object, field: string][]} */ ([
      ["an unknown business", { business_id: 5 }, "business_id"],
      ["an end before the start", { end_date: "2026-03-01" }, "end_date"],
      ["an end time before the start time", { end_time: "08:00" }, "end_time"],
      ["a timed event without a start", { start_time: null }, "start_time"],
      ["an hourly rule", { recurrence_rule: "FREQ=HOURLY" }, "recurrence_rule"],
      ["a rule with a position", { recurrence_rule: "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1" }, "recurrence_rule"],
      ["an UNTIL of the wrong form", { recurrence_rule: "FREQ=DAILY;UNTIL=2026-03-05" }, "recurrence_rule"],
      ["an unknown zone", { timezone: "Mars/Olympus" }, "timezone"],
      ["a long title", { title: "x".repeat(256) }, "title"],
    ])) {
      it(`refuses ${name} with the field's details`, async () => {
        const answer = await call(OWNER, "POST", "/calendar/events", { ...EVENT, ...body });
        assert.equal(answer.status, 422);
        assert.deepEqual(
          answer.json.detail.map((entry) => entry.loc),
          [["body", field]],
        );
      });
    }

    it("keeps an export record exactly as sent and answers it in the event", async () => {
      const exported_at = "2026-12-13T17:00:00.123456+00:00";
      const record = {
        destination_calendar_id: "velmora-calendar:v1:x",
        external_event_id: "velmora-calendar:v1:y",
        export_status: "exported",
        exported_event_version: 1,
        exported_at,
        last_error: 'velmora-calendar-cleanup:v1:["a"]',
      };
      const put = await call(OWNER, "PUT", "/calendar/events/1/exports/microsoft", record);
      assert.equal(put.status, 200);
      const event = (await call(OWNER, "GET", "/calendar/events/1")).json;
      assert.deepEqual(
        event.exports.find((item) => item.provider === "microsoft"),
        { provider: "microsoft", ...record },
      );
      assert.equal((await call(OWNER, "PUT", "/calendar/events/1/exports/outlook", record)).status, 404);
      assert.equal((await call(OWNER, "DELETE", "/calendar/events/1/exports/microsoft")).status, 204);
      assert.equal(
        (await call(OWNER, "GET", "/calendar/events/1")).json.exports.some((item) => item.provider === "microsoft"),
        false,
      );
    });

    it("opens the user's own reminders only", async () => {
      const own = await call(OWNER, "GET", `/calendar/reminders/open/${SEEDED_REMINDERS.ownerEvent}`);
      assert.equal(own.status, 200);
      assert.ok(own.json.event_id && own.json.date);
      assert.equal((await call(OWNER, "GET", `/calendar/reminders/open/${SEEDED_REMINDERS.adminEvent}`)).status, 404);
      assert.equal((await call(ADMIN, "GET", `/calendar/reminders/open/${SEEDED_REMINDERS.adminEvent}`)).status, 200);
      assert.equal((await call(OWNER, "GET", "/calendar/reminders/open/1")).status, 404);
    });

    it("feeds each user's fired reminders after an opaque cursor, the first answer only the last minutes", async () => {
      const fire = async (email, text, date = "2026-12-14") =>
        (await service.testRoute("POST", "/calendar/reminders", { email, date, text })).json.reminder_id;
      const first = await call(OWNER, "GET", "/calendar/reminders");
      assert.equal(first.status, 200);
      // The seeded reminders fired a day ago: not news for a device that just switched on.
      assert.deepEqual(first.json.items, []);

      const roof = await fire(OWNER, "Roof inspection at 9:00");
      await fire(ADMIN, "Not the owner's");
      const fresh = (await call(OWNER, "GET", "/calendar/reminders")).json.items;
      assert.deepEqual(
        fresh.map((item) => [item.url, item.body]),
        [[`/app/calendar?reminderId=${roof}`, "Roof inspection at 9:00"]],
      );

      const afterFirst = (await call(OWNER, "GET", `/calendar/reminders?${new URLSearchParams({ after: first.json.cursor })}`))
        .json;
      assert.deepEqual(
        afterFirst.items.map((item) => item.body),
        ["Roof inspection at 9:00"],
      );
      const later = await fire(OWNER, "Pick up permit");
      const next = (await call(OWNER, "GET", `/calendar/reminders?${new URLSearchParams({ after: afterFirst.cursor })}`)).json;
      assert.deepEqual(
        next.items.map((item) => item.url),
        [`/app/calendar?reminderId=${later}`],
      );
      assert.ok(next.items[0].id > afterFirst.items[0].id);
      assert.deepEqual(
        (await call(OWNER, "GET", `/calendar/reminders?${new URLSearchParams({ after: next.cursor })}`)).json.items,
        [],
      );
      assert.equal((await call(OWNER, "GET", "/calendar/reminders?after=bm90LWEtY3Vyc29y")).status, 400);
      // A fired reminder opens its day.
      assert.deepEqual((await call(OWNER, "GET", `/calendar/reminders/open/${later}`)).json, {
        reminder_id: later,
        date: "2026-12-14",
        event_id: null,
      });
    });
  });

  describe("providers", () => {
    const payload = {
      calendar_id: "primary",
      external_event_id: null,
      title: "Roof inspection",
      notes: null,
      all_day: false,
      start_date: "2026-12-14T09:30:00[America/Denver]",
      end_date: "2026-12-14T10:30:00[America/Denver]",
      timezone: "America/Denver",
      recurrence_rule: null,
    };
    const providerEvents = async (email, since = 0) =>
      (await service.testRoute("GET", `/calendar-providers/google/events?email=${email}&since=${since}`)).json;

    it("offers the owner's Google calendars of two accounts and Canyon's Microsoft one; a Microsoft not connected answers 409", async () => {
      assert.deepEqual((await call(OWNER, "GET", "/calendar/synchronization/connections")).json, [
        { provider: "google", connected: true, configured: true },
        { provider: "microsoft", connected: true, configured: true },
      ]);
      const calendars = (await call(OWNER, "GET", "/calendar/synchronization/google/calendars")).json;
      assert.equal(calendars.length, 3);
      assert.equal(new Set(calendars.map((calendar) => calendar.account_name)).size, 2);
      const microsoft = (await call(OWNER, "GET", "/calendar/synchronization/microsoft/calendars")).json;
      assert.deepEqual(
        microsoft.map((calendar) => calendar.title),
        ["Calendar", "Canyon Jobs"],
      );
      const canyon = (await call(OWNER, "GET", "/businesses")).json.businesses.find((business) => business.id === 3);
      assert.equal(canyon.apple_calendar_name, "Canyon Jobs");
      assert.deepEqual(JSON.parse(decodeURIComponent(canyon.apple_calendar_id.replace("velmora-calendar:v1:", ""))), {
        provider: "microsoft",
        id: "AAMkCanyonJobs",
      });

      assert.deepEqual((await call(ADMIN, "GET", "/calendar/synchronization/connections")).json[1], {
        provider: "microsoft",
        connected: false,
        configured: true,
      });
      for (const [method, path, body] of /** @satisfies {[string, string, object?][]} */ ([
        ["GET", "/calendar/synchronization/microsoft/calendars"],
        ["POST", "/calendar/synchronization/microsoft/events", { ...payload, calendar_id: null }],
        ["DELETE", "/calendar/synchronization/microsoft/events/abc"],
      ])) {
        assert.equal((await call(ADMIN, method, path, body)).status, 409, path);
      }
    });

    it("writes, updates in place and deletes only the user's own events, with a change log", async () => {
      const { cursor } = await providerEvents(OWNER);
      const created = (await call(OWNER, "POST", "/calendar/synchronization/google/events", payload)).json;
      assert.equal(created.missing, false);
      const id = created.external_event_id;
      const again = (
        await call(OWNER, "POST", "/calendar/synchronization/google/events", {
          ...payload,
          external_event_id: id,
          title: "Moved",
        })
      ).json;
      assert.equal(again.external_event_id, id, "written in place");
      const elsewhere = (
        await call(OWNER, "POST", "/calendar/synchronization/google/events", {
          ...payload,
          calendar_id: "family@group.calendar.google.test",
          external_event_id: id,
        })
      ).json;
      assert.notEqual(elsewhere.external_event_id, id, "created anew in another calendar");
      const foreign = (await providerEvents(OWNER)).events.find((event) => !event.made_by_velmora);
      assert.deepEqual(
        (
          await call(OWNER, "PUT", "/calendar/synchronization/google/events", {
            ...payload,
            external_event_id: foreign.external_id,
          })
        ).json,
        {
          external_event_id: null,
          missing: true,
        },
      );
      assert.deepEqual((await call(ADMIN, "DELETE", `/calendar/synchronization/google/events/${encodeURIComponent(id)}`)).json, {
        deleted: false,
        missing: true,
      });
      assert.deepEqual(
        (
          await call(
            OWNER,
            "DELETE",
            `/calendar/synchronization/google/events/${id}?calendar_id=family@group.calendar.google.test`,
          )
        ).json,
        {
          deleted: false,
          missing: true,
        },
      );
      assert.deepEqual((await call(OWNER, "DELETE", `/calendar/synchronization/google/events/${id}?calendar_id=primary`)).json, {
        deleted: true,
        missing: false,
      });
      const log = await providerEvents(OWNER, cursor);
      assert.deepEqual(
        log.changes.map((change) => change.kind),
        ["created", "updated", "created", "deleted"],
      );
      assert.ok(!log.events.some((event) => event.external_id === id));
      assert.ok(
        log.events.some((event) => event.external_id === elsewhere.external_event_id && event.title === "Roof inspection"),
      );
    });

    it("refuses dates of the wrong form", async () => {
      const answer = await call(OWNER, "POST", "/calendar/synchronization/google/events", {
        ...payload,
        start_date: "2026-12-14T09:30:00",
      });
      assert.equal(answer.status, 422);
    });

    it("completes a connection only with a state issued to the signed-in user for that provider, once", async () => {
      await service.testRoute("POST", "/calendar-providers/microsoft/disconnect", { email: OWNER });
      assert.equal((await call(OWNER, "GET", "/calendar/synchronization/microsoft/calendars")).status, 409);
      const { json } = await call(OWNER, "GET", "/calendar/synchronization/microsoft/authorization-url?return_client=android");
      const address = new URL(json.authorization_url);
      assert.equal(address.protocol, "https:");
      assert.match(address.hostname, /\.test$/);
      const state = address.searchParams.get("state");
      assert.deepEqual(JSON.parse(Buffer.from(state.split(".")[1], "base64url").toString()).provider, "microsoft");
      assert.equal((await call(ADMIN, "POST", "/calendar/synchronization/microsoft/complete", { code: "c", state })).status, 400);
      assert.equal((await call(OWNER, "POST", "/calendar/synchronization/google/complete", { code: "c", state })).status, 400);
      assert.equal((await call(OWNER, "POST", "/calendar/synchronization/microsoft/complete", { code: "c", state })).status, 200);
      assert.equal((await call(OWNER, "POST", "/calendar/synchronization/microsoft/complete", { code: "c", state })).status, 400);
      assert.equal((await call(OWNER, "GET", "/calendar/synchronization/microsoft/calendars")).status, 200);
      assert.equal((await call(ADMIN, "GET", "/calendar/synchronization/microsoft/calendars")).status, 409);
    });

    it("connects, disconnects and removes events out of band through the test routes", async () => {
      assert.equal((await service.testRoute("POST", "/calendar-providers/google/disconnect", { email: OWNER })).status, 200);
      assert.equal((await call(OWNER, "GET", "/calendar/synchronization/google/calendars")).status, 409);
      await service.testRoute("POST", "/calendar-providers/google/connect", { email: OWNER });
      const linked = (await call(OWNER, "GET", "/calendar/events/1")).json;
      const exportedEvent = service.store
        .table("calendar-events")
        .all()
        .find((event) => event.exports.some((record) => record.export_status === "exported"));
      const decoded = JSON.parse(
        decodeURIComponent(exportedEvent.exports[0].external_event_id.slice("velmora-calendar:v1:".length)),
      );
      assert.equal(
        (await service.testRoute("DELETE", `/calendar-providers/google/events/${decoded.id}?email=${OWNER}`)).status,
        200,
      );
      assert.deepEqual((await call(OWNER, "DELETE", `/calendar/synchronization/google/events/${decoded.id}`)).json, {
        deleted: false,
        missing: true,
      });
      assert.ok(linked.id);
    });
  });
});
