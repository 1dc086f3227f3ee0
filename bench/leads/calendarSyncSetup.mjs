// What the lead calendar benchmarks share in Chromium and in the desktop shell:
// the stand-in prepared with a grown pipeline and the primary business's
// destination set, and the figures' constants.
import { control, signIn } from "../support/pageBench.mjs";

/** Leads for the activity reads' settle time. */
export const LEADS = 1000;
/** Leads for a first run: enough that the primary business wants about 500 items. */
export const RUN_LEADS = 1800;
export const TARGET_MS_PER_ITEM = 20;
const CREW = `velmora-calendar:v1:${encodeURIComponent(JSON.stringify({ provider: "google", id: "crew-schedule@group.calendar.google.test" }))}`;

/** The body of one bare event creation in the owner's Google family calendar (the yardstick's request). */
export const BARE_EVENT = {
  calendar_id: "family@group.calendar.google.test",
  external_event_id: null,
  title: "Floor",
  notes: "",
  all_day: true,
  start_date: "2026-12-20",
  end_date: "2026-12-20",
  timezone: "America/Denver",
  recurrence_rule: null,
};

/** Back to the seed, `totalLeads` leads for the demo customer, the crew's calendar as the primary business's destination. */
export async function prepare(origin, totalLeads) {
  await control(origin, "POST", "/__control/reset");
  // The seed holds 400 leads of the demo customer.
  await control(origin, "POST", "/api/v1/__test__/leads/grow", { count: totalLeads - 400 });
  const token = await signIn(origin);
  await fetch(`${origin}/api/v1/businesses/2`, {
    method: "PATCH",
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: JSON.stringify({ apple_calendar_id: CREW, apple_calendar_name: "Crew Schedule" }),
  });
  return token;
}
