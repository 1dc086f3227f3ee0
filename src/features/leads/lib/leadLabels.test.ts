// @vitest-environment node
import { appointmentSummary, statusWord } from "./activityText";
import { leadToEdit, withoutEdit } from "./leadAddress";
import { leadErrorText } from "./leadErrorText";
import { allExpanded, emptyActiveText, emptyArchivedText, leadSections } from "./leadSections";
import { activityTypeLabel } from "./leadVocabulary";
import { ApiError } from "@/lib/api";
import type { Lead } from "@/records/leads";

describe("timeline labels", () => {
  it.each([
    ["site_visit", "Site Visit"],
    ["listing_information_sent", "Listing Information Sent"],
    ["lead_archived", "Lead Archived"],
    ["follow_up_updated", "Follow-Up Updated"],
    ["voicemail_drop", "Voicemail Drop"],
    ["x", "X"],
  ])("%s reads %s", (type, label) => {
    expect(activityTypeLabel(type)).toBe(label);
  });

  it.each([
    [null, "None"],
    ["waiting", "Waiting"],
  ])("status %s reads %s", (status, word) => {
    expect(statusWord(status)).toBe(word);
  });
});

describe("appointment summaries", () => {
  const base = {
    appointment_date: "2027-01-04",
    appointment_start_time: null,
    appointment_end_time: null,
    appointment_timezone: null,
  };
  it("reads an all-day appointment, also when only one time is stored", () => {
    expect(appointmentSummary(base)).toMatch(/ · All day$/);
    expect(appointmentSummary({ ...base, appointment_start_time: "10:00" })).toMatch(/ · All day$/);
  });

  it("reads a timed appointment with its zone in words, seconds dropped", () => {
    const text = appointmentSummary({
      ...base,
      appointment_start_time: "09:05:00",
      appointment_end_time: "13:30",
      appointment_timezone: "America/New_York",
    });
    expect(text).toMatch(/ · 9:05\sAM–1:30\sPM · America\/New York$/);
    expect(appointmentSummary({ ...base, appointment_start_time: "09:05", appointment_end_time: "10:00" })).toMatch(/AM$/);
  });
});

const lead = (id: number, fields: Partial<Lead> = {}) =>
  ({ id, customer_name: `Lead ${id}`, project_name: null, email: null, phone: null, archived_at: null, ...fields }) as Lead;

describe("search, sections and the expand rule", () => {
  const leads = [
    lead(1, { customer_name: "Rosa Gray", project_name: "Deck Rebuild" }),
    lead(2, { email: "MIGUEL@example.com" }),
    lead(3, { phone: "(303) 555-0101", archived_at: "2026-12-01T00:00:00Z" }),
    lead(4, { customer_name: "Old Gray", archived_at: "2026-12-01T00:00:00Z" }),
  ];
  it.each([
    ["", [1, 2], [3, 4]],
    ["  GRAY ", [1], [4]],
    ["deck", [1], []],
    ["miguel@", [2], []],
    ["555-01", [], [3]],
    ["nobody", [], []],
  ])("query %j", (query, active, archived) => {
    const sections = leadSections(leads, query);
    expect(sections.active.map((entry) => entry.id)).toEqual(active);
    expect(sections.archived.map((entry) => entry.id)).toEqual(archived);
    expect(sections.archivedTotal).toBe(2);
  });

  it("names empty sections after the search", () => {
    expect(emptyActiveText("")).toBe("No active leads");
    expect(emptyActiveText(" x ")).toBe("No active leads match your search");
    expect(emptyArchivedText("x", 2)).toBe("No archived leads match your search");
    expect(emptyArchivedText("x", 0)).toBe("No archived leads");
    expect(emptyArchivedText("", 2)).toBe("No archived leads");
  });

  it("offers Collapse All only when every lead, searched or not, is expanded", () => {
    expect(allExpanded(leads, new Set([1, 2, 3]))).toBe(false);
    expect(allExpanded(leads, new Set([1, 2, 3, 4]))).toBe(true);
    expect(allExpanded([], new Set())).toBe(false);
  });
});

describe("the address", () => {
  const leads = [lead(7), lead(8)];
  it.each([
    ["leadId=7&edit=1", 7],
    ["leadId=7", null],
    ["leadId=7&edit=true", null],
    ["leadId=9&edit=1", null],
    ["leadId=abc&edit=1", null],
    ["edit=1", null],
  ])("%s opens %s", (search, id) => {
    expect(leadToEdit(new URLSearchParams(search), leads)?.id ?? null).toBe(id);
  });

  it("waits for the list, and drops only edit", () => {
    expect(leadToEdit(new URLSearchParams("leadId=7&edit=1"), undefined)).toBeNull();
    expect(withoutEdit(new URLSearchParams("leadId=7&edit=1&x=2")).toString()).toBe("leadId=7&x=2");
  });
});

describe("error texts", () => {
  it.each([
    [new ApiError("Lead not found.", 404), "Lead not found."],
    [new Error("boom"), "boom"],
    [{ message: "plain" }, "plain"],
    ["The desktop bridge is not available", "The desktop bridge is not available"],
    ["  ", "The lead could not be saved."],
    [new Error(""), "The lead could not be saved."],
  ])("%o", (error, text) => {
    expect(leadErrorText(error)).toBe(text);
  });
});
