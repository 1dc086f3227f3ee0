import { createMemoryRouter, RouterProvider } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen } from "@testing-library/react";
import { json, routeKey } from "@/test/fakeApi";
import type { FieldReport, ReportPhoto } from "../api/fieldFormsApi";
import { ProjectPhotos } from "./ProjectPhotos";
import { ReportEditor } from "./ReportEditor";

// The device's clock is UTC; the businesses' are not.
vi.stubEnv("TZ", "UTC");

// 20:31 UTC: 1:31 PM in Mountain standard time, 3:31 PM in Eastern.
const MOMENT = "2026-01-15T20:31:00Z";
const PHOTO: ReportPhoto = {
  id: 70,
  project_id: 12,
  report_id: 7,
  caption: "Ridge",
  media_type: "image/jpeg",
  created_at: MOMENT,
};
const SUBMITTED: FieldReport = {
  id: 7,
  project_id: 12,
  template_id: 3,
  assignee_id: "usr_a",
  status: "submitted",
  version: 5,
  answers: { done: "Framing" },
  definition: {
    title: "site check",
    fields: [{ id: "done", label: "Work done", type: "textarea", required: true, options: [] }],
  },
  due_date: "2026-01-15",
  submitted_at: MOMENT,
  submitter_name: "Ann",
};

beforeEach(() => {
  URL.createObjectURL = vi.fn(() => "blob:photo");
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    if (key === "GET /field-forms/projects/12/photos") return json(200, [PHOTO]);
    if (key === "GET /field-forms/photos/70/download") return new Response("x", { headers: { "Content-Type": "image/jpeg" } });
    return json(404, { detail: "Not found" });
  });
});

function renderInRouter(element: React.ReactNode) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={createMemoryRouter([{ path: "/", element }])} />
    </QueryClientProvider>,
  );
}

/** The photo card's time line (the line below its caption). */
async function photoTime(): Promise<string> {
  const caption = await screen.findByText("Ridge · Report #7");
  return caption.nextElementSibling?.textContent ?? "";
}

describe("a report's times", () => {
  it.each([
    ["in the review dialog (the report's own zone)", { business_timezone: "America/Denver" }, "America/Denver", "1:31:00 PM"],
    ["in a project's report list (the page's zone, the report naming none)", {}, "America/Denver", "1:31:00 PM"],
    ["of another business", { business_timezone: "America/New_York" }, "America/Denver", "3:31:00 PM"],
  ])("read on one clock %s: photo and submission alike", async (_where, zone, pageZone, clock) => {
    renderInRouter(
      <ReportEditor
        report={{ ...SUBMITTED, definition: { ...SUBMITTED.definition, ...zone } }}
        readOnly
        businessTimeZone={pageZone}
      />,
    );
    expect(await photoTime()).toContain(clock);
    expect(screen.getByText(/^Submitted By Ann · /)).toHaveTextContent(clock);
  });

  it.each([
    ["the business's zone", "America/Denver", "1:31:00 PM"],
    ["no zone: the device's", undefined, "8:31:00 PM"],
  ])("in a project's gallery use %s", async (_zone, timeZone, clock) => {
    renderInRouter(<ProjectPhotos projectId={12} timeZone={timeZone} />);
    expect(await photoTime()).toContain(clock);
  });
});
