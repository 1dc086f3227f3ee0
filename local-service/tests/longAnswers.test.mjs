// Long answers written a slice at a time: the same bytes as the whole answer
// serialised at once, other work served between slices, and the project item
// list of a grown workspace unchanged by being built for it.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { scoped } from "../src/access.mjs";
import { MappedList, SLICED_LIST_LENGTH, isSlicedAnswer, slicedPieces } from "../src/slicedJson.mjs";
import { archivedProjectIds, byPosition, scopedList } from "../src/shared/projectAccess.mjs";
import { PROJECT_ITEMS } from "../src/store/seed/projects.mjs";
import { seedContext } from "../src/store/seed/context.mjs";
import calendarSchedules from "../src/store/seed/calendarSchedules.mjs";
import { dateOfDay, dayNumber } from "../src/shared/dates.mjs";
import { eventsSeenBy, publicEvent } from "../src/routes/calendar/events.mjs";
import { occurrenceDates } from "../src/routes/calendar/recurrence.mjs";
import { useService } from "./support.mjs";

const LONG = SLICED_LIST_LENGTH;
const records = (count) =>
  Array.from({ length: count }, (_, index) => ({
    id: index + 1,
    title: index % 3 === 0 ? `Trim – “bay” ${index} …` : `Beam ${index}`,
    hours: index % 5 === 0 ? null : index / 4,
    tags: index % 7 === 0 ? [] : ["site", { day: index }],
  }));
async function written(body) {
  const pieces = [];
  for await (const piece of slicedPieces(body)) pieces.push(piece);
  return Buffer.concat(pieces);
}

describe("sliced JSON answers", () => {
  it("writes exactly what JSON.stringify writes for the whole answer", async () => {
    /** @type {Array<[string, unknown]>} */
    const cases = [
      ["a list of exactly the sliced length", records(LONG)],
      ["a list ending in a partial slice", records(LONG * 2 + 3)],
      ["a list with holes and undefined records", Object.assign(records(LONG), { 5: undefined, 9: () => 1 })],
      ["a mapped list", new MappedList(records(LONG + 1), ({ tags: _tags, ...rest }) => rest)],
      [
        "an object with long lists among short members",
        {
          first: records(LONG + 10),
          gone: undefined,
          name: "Range – “Dec” …",
          short: records(3),
          method: () => 1,
          none: null,
          mapped: new MappedList(records(LONG), (record) => record.id),
        },
      ],
      ["an object beginning with a left-out member", { gone: undefined, list: records(LONG), last: { nested: [1, 2] } }],
    ];
    for (const [name, body] of cases) {
      assert.equal(isSlicedAnswer(body), true, name);
      const bytes = await written(body);
      assert.equal(bytes.toString("utf8"), JSON.stringify(body), name);
    }
  });

  it("leaves short answers and other objects to be written at once", () => {
    for (const body of [
      records(LONG - 1),
      new MappedList(records(3), (record) => record),
      { list: records(LONG - 1) },
      null,
      "text",
    ])
      assert.equal(isSlicedAnswer(body), false);
    assert.equal(isSlicedAnswer(new Map([["list", records(LONG)]])), false, "only plain objects are taken apart");
  });

  it("lets other work run between slices and makes no slice nobody asks for", async () => {
    let ranBetween = false;
    let encoding = true;
    setImmediate(() => (ranBetween = encoding));
    await written(records(LONG * 3));
    encoding = false;
    assert.equal(ranBetween, true, "a request waiting meanwhile would have been served");

    let made = 0;
    for await (const _piece of slicedPieces(new MappedList(records(LONG * 3), (record) => (made++, record)))) break;
    assert.ok(made > 0 && made < LONG, "one slice, then the writer left");
  });
});

describe("stand-in: the project item list of a grown workspace", () => {
  const OWNER = "demo@velmora.test";
  const CREW = "crew@velmora.test";
  const service = useService({ signIn: [OWNER, CREW] });

  /** The list as the route built it in one piece: the customer's items sorted, then the list rule. */
  function builtInOnePiece(token, queryInput) {
    const { store } = service;
    const user = store.userForToken(token);
    const customer = store.customerOf(user);
    const archived = archivedProjectIds(store, customer);
    return scopedList({ store, customer, user, queryInput }, scoped(store.table(PROJECT_ITEMS), customer).sort(byPosition), {
      isArchived: (item) => archived.has(item.project_id),
      projectOf: (item) => item.project_id,
    });
  }

  it("answers the same items in the same order, byte for byte", async () => {
    const grown = await service.testRoute("POST", "/projects/load", { businesses: 2, projects: 40, items: LONG * 2 });
    assert.equal(grown.status, 200);
    const [business] = grown.json.business_ids;
    const projects = (await service.request("GET", "/field-notes/projects", { token: service.tokens[OWNER] })).json;
    const archivedOne = projects.find((project) => project.business_id === business);
    assert.equal(
      (await service.request("DELETE", `/field-notes/projects/${archivedOne.id}`, { token: service.tokens[OWNER] })).status,
      204,
    );

    const reads = [
      [OWNER, "?include_archived=true", { include_archived: true }],
      [OWNER, "", {}],
      [OWNER, `?business_id=${business}`, { business_id: business }],
      [CREW, "?include_archived=true", { include_archived: true }],
    ];
    for (const [email, query, queryInput] of reads) {
      const token = service.tokens[email];
      const answer = await service.request("GET", `/field-notes${query}`, { token });
      const expected = JSON.stringify(builtInOnePiece(token, queryInput));
      assert.equal(answer.status, 200);
      assert.equal(answer.text, expected, `${email} ${query}`);
    }
    const owners = (await service.request("GET", "/field-notes?include_archived=true", { token: service.tokens[OWNER] })).json;
    assert.ok(owners.length > LONG, "the owner's list is long enough to be written in slices");
    assert.ok(owners.some((item) => item.project_id === archivedOne.id));
  });

  it("keeps answering after a client leaves in the middle of a long list", async () => {
    await service.testRoute("POST", "/projects/grow", { count: 20, items: LONG * 2 });
    const token = service.tokens[OWNER];
    const leaving = new AbortController();
    const left = fetch(`${service.origin}/api/v1/field-notes?include_archived=true`, {
      headers: { Authorization: `Bearer ${token}` },
      signal: leaving.signal,
    }).then((response) => response.body?.cancel());
    setImmediate(() => leaving.abort());
    await left.catch(() => undefined);
    const next = await service.request("GET", "/field-notes?include_archived=true", { token });
    assert.equal(next.status, 200);
    assert.ok(next.json.length > LONG);
  });
});

describe("stand-in: the calendar range of a grown calendar", () => {
  const OWNER = "demo@velmora.test";
  const service = useService({ now: "2026-12-13T17:00:00Z", signIn: [OWNER] });

  /** The range's events as the route built them in one piece: every event made public, its occurrences, then sorted. */
  function eventsInOnePiece(token, start, end) {
    const { store } = service;
    const user = store.userForToken(token);
    const customer = store.customerOf(user);
    const itemsOf = (event) => {
      const item = publicEvent(store, event);
      if (!event.recurrence_rule) {
        if (event.end_date < start || event.start_date > end) return [];
        return [{ ...item, occurrence: { is_recurring: false, occurrence_id: `${event.id}`, start_date: event.start_date } }];
      }
      const length = dayNumber(event.end_date) - dayNumber(event.start_date);
      return occurrenceDates(event, start, end).map((date) => ({
        ...item,
        start_date: date,
        end_date: dateOfDay(dayNumber(date) + length),
        occurrence: { is_recurring: true, occurrence_id: `${event.id}:${date}`, start_date: date },
      }));
    };
    return eventsSeenBy(store, customer, user)
      .flatMap(itemsOf)
      .sort(
        (a, b) =>
          a.start_date.localeCompare(b.start_date) || (a.start_time ?? "").localeCompare(b.start_time ?? "") || a.id - b.id,
      );
  }

  it("answers the same events in the same order, series included", async () => {
    const { store } = service;
    calendarSchedules.grow(store, seedContext(store.now()), { count: LONG + 500, customerId: 1 });
    const token = service.tokens[OWNER];
    for (const [start, end] of [
      ["2026-11-29", "2027-01-09"],
      ["2026-12-14", "2026-12-14"],
    ]) {
      const answer = await service.request("GET", `/calendar?start=${start}&end=${end}`, { token });
      assert.equal(answer.status, 200);
      const expected = eventsInOnePiece(token, start, end);
      assert.equal(JSON.stringify(answer.json.calendar_events), JSON.stringify(expected), `${start}–${end}`);
      assert.ok(
        expected.some((event) => event.occurrence.is_recurring),
        `${start}–${end}: a series among them`,
      );
    }
    const month = await service.request("GET", "/calendar?start=2026-11-29&end=2027-01-09", { token });
    assert.ok(month.json.calendar_events.length > LONG, "the month is long enough to be written in slices");
  });
});
