// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { Lead } from "@/records/leads";
import { followUpRows } from "./leadFollowUps";

const TODAY = "2026-12-13";

const lead = (id: number, fields: Partial<Lead> = {}) =>
  ({
    id,
    customer_name: `Customer ${id}`,
    project_name: "",
    status: "active",
    archived_at: null,
    next_follow_up_date: TODAY,
    next_follow_up_time: null,
    ...fields,
  }) as Lead;

describe("lead follow-ups", () => {
  it.each([
    ["a lost lead", { status: "lost" }],
    ["a converted lead", { status: "converted" }],
    ["an archived lead", { archived_at: "2026-12-01T10:00:00Z" }],
    ["a lead without a follow-up date", { next_follow_up_date: null }],
    ["a lead due tomorrow", { next_follow_up_date: "2026-12-14" }],
  ])("leave out %s", (_case, fields) => {
    expect(followUpRows([lead(1, fields as Partial<Lead>)], TODAY)).toEqual([]);
  });

  it("list due and overdue open leads by date, then id, with their texts and addresses", () => {
    const rows = followUpRows(
      [
        lead(9, { status: "waiting", next_follow_up_time: "09:30:00", project_name: "Deck" }),
        lead(4, { next_follow_up_date: "2026-12-10", next_follow_up_time: "14:05" }),
        lead(2),
        lead(7, { next_follow_up_date: "2025-12-31", project_name: "Barn" }),
      ],
      TODAY,
    );
    expect(rows.map(({ key, title, subtitle, to }) => [key, title, subtitle, to])).toEqual([
      ["7", "Customer 7", "Overdue · 2025-12-31 · Barn", "/app/leads?leadId=7"],
      ["4", "Customer 4", "Overdue · 2026-12-10 · 14:05", "/app/leads?leadId=4"],
      ["2", "Customer 2", "Due today", "/app/leads?leadId=2"],
      ["9", "Customer 9", "Due today · 09:30 · Deck", "/app/leads?leadId=9"],
    ]);
  });
});
