// @vitest-environment node
import type { CommandCenterItem } from "@/records/commandCenter";
import {
  captureBody,
  editBody,
  editorDraft,
  emptyCaptureEntry,
  entryAfterCapture,
  leadEditorPath,
  restoreBody,
} from "./itemBodies";
import { scheduleForFrequency } from "./recurrenceSchedule";

const item = (fields: Partial<CommandCenterItem> = {}): CommandCenterItem => ({
  id: 7,
  business_id: 2,
  section: "recurring",
  title: "Check trucks",
  description: "Oil\ntires",
  procedure_group: "first_of_month",
  recurrence_type: null,
  recurrence_schedule: null,
  recurrence_anchor_on: null,
  recurrence_summary: "Every month on day 1",
  recurrence_needs_repair: false,
  due_on: "2026-12-01",
  last_completed_on: null,
  is_completed: true,
  position: 3,
  source_type: null,
  source_id: null,
  ...fields,
});
const NULL_RECURRENCE = { procedure_group: null, recurrence_type: null, recurrence_schedule: null, recurrence_anchor_on: null };

describe("capture bodies", () => {
  const entry = { ...emptyCaptureEntry("2026-03-01"), title: "  Call the county ", description: "  " };

  it.each([
    [
      "personal",
      "today",
      { business_id: null, personal: true, section: "today", title: "Call the county", description: null, ...NULL_RECURRENCE },
    ],
    [
      4,
      "inbox",
      { business_id: 4, personal: false, section: "inbox", title: "Call the county", description: null, ...NULL_RECURRENCE },
    ],
    [
      4,
      "recurring",
      {
        business_id: 4,
        personal: false,
        section: "recurring",
        title: "Call the county",
        description: null,
        procedure_group: "daily",
        recurrence_type: "daily",
        recurrence_schedule: scheduleForFrequency("daily", "2026-03-01"),
        recurrence_anchor_on: "2026-03-01",
      },
    ],
  ] as const)("scope %j, section %s", (scope, section, body) => {
    expect(captureBody(scope, section, entry)).toEqual(body);
  });

  it("sends nothing for a blank title or the all-workspaces scope", () => {
    expect(captureBody(4, "today", { ...entry, title: "   " })).toBeNull();
    expect(captureBody("all", "today", entry)).toBeNull();
  });

  it("empties the entry after a capture and re-anchors an untouched schedule on a new day", () => {
    const weekly = { ...entry, frequency: "weekly" as const, schedule: scheduleForFrequency("weekly", "2026-03-01") };
    expect(entryAfterCapture(weekly, "2026-03-01")).toEqual({ ...weekly, title: "", description: "" });
    const nextDay = entryAfterCapture(weekly, "2026-03-02");
    expect(nextDay).toMatchObject({
      title: "",
      anchorDate: "2026-03-02",
      defaultAnchor: "2026-03-02",
      schedule: { weekdays: [0] },
    });
    expect(entryAfterCapture({ ...nextDay, title: "Again" }, "2026-03-03")).toMatchObject({
      anchorDate: "2026-03-03",
      schedule: { weekdays: [1] },
    });
    const changed = { ...weekly, schedule: { ...weekly.schedule, weekdays: [2, 4] } };
    expect(entryAfterCapture(changed, "2026-03-02")).toMatchObject({ anchorDate: "2026-03-01", schedule: { weekdays: [2, 4] } });
    expect(
      entryAfterCapture(
        { ...weekly, anchorDate: "2026-02-27", schedule: scheduleForFrequency("weekly", "2026-02-27") },
        "2026-03-02",
      ),
    ).toMatchObject({ anchorDate: "2026-02-27" });
  });
});

describe("editing", () => {
  it.each([
    ["group value only", item(), "monthly", "2026-12-01", { unit: "month", month_day: 1 }],
    [
      "own frequency and anchor",
      item({ recurrence_type: "weekly", recurrence_anchor_on: "2026-03-04" }),
      "weekly",
      "2026-03-04",
      { weekdays: [2] },
    ],
    ["nothing to go by", item({ procedure_group: null, due_on: null }), "custom", "2026-05-05", { unit: "day" }],
  ])("opens the editor of an item with %s", (_case, record, frequency, anchorDate, schedule) => {
    expect(editorDraft(record, "2026-05-05")).toMatchObject({
      title: "Check trucks",
      description: "Oil\ntires",
      frequency,
      anchorDate,
      schedule,
    });
  });

  it("saves a first-of-month procedure under the monthly group, and other items without a schedule", () => {
    const draft = { ...editorDraft(item(), "2026-05-05"), title: " Check all trucks ", description: " " };
    expect(editBody(item(), draft)).toMatchObject({
      title: "Check all trucks",
      description: null,
      procedure_group: "monthly",
      recurrence_type: "monthly",
      recurrence_anchor_on: "2026-12-01",
    });
    expect(editBody(item({ section: "waiting" }), draft)).toEqual({
      title: "Check all trucks",
      description: null,
      ...NULL_RECURRENCE,
    });
  });

  it("restores a deleted item with its text, schedule, due date and completion", () => {
    const schedule = scheduleForFrequency("monthly", "2026-12-01");
    expect(restoreBody(item({ business_id: null, recurrence_schedule: schedule, recurrence_type: "monthly" }))).toEqual({
      business_id: null,
      personal: true,
      section: "recurring",
      title: "Check trucks",
      description: "Oil\ntires",
      procedure_group: "first_of_month",
      recurrence_type: "monthly",
      recurrence_schedule: schedule,
      recurrence_anchor_on: null,
      due_on: "2026-12-01",
      is_completed: true,
    });
  });

  it("links a lead item to the lead's editor", () => {
    expect(leadEditorPath(41)).toBe("/app/leads?leadId=41&edit=1");
  });
});
