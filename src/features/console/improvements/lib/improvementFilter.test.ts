// @vitest-environment node
import type { ConsoleImprovement } from "@/features/console/api/consoleRecords";
import { filterImprovements, indexImprovements, STATUS_CHOICE_LABELS, STATUS_FILTER_LABELS } from "./improvementFilter";

const improvement = (id: number, fields: Partial<ConsoleImprovement>): ConsoleImprovement => ({
  id,
  title: "Untitled",
  description: null,
  customer_name: "Dana Demo Contracting",
  submitter_email: "crew@velmora.test",
  status: "new",
  feedback_type: "feature",
  priority: "medium",
  related_module: "other",
  ...fields,
});

const LIST = indexImprovements([
  improvement(1, { title: "Faster invoices", description: "Our roofing crews wait on invoices." }),
  improvement(2, {
    title: "Calendar weeks",
    status: "in_progress",
    customer_name: "Harborline Builders",
    submitter_email: "hal@harborline.test",
  }),
  improvement(3, { title: "Lead import", status: "complete", description: "" }),
  improvement(4, { title: "Roof photos", status: "in_progress" }),
]);

describe("the improvement filter", () => {
  it.each([
    ["no text, all statuses", "", "", [1, 2, 3, 4]],
    ["a word of the description only", "roof", "", [1, 4]],
    ["blanks around and capitals", "  ROOF ", "", [1, 4]],
    ["across the blank joining title and description", "invoices our", "", [1]],
    ["across description and customer", "invoices. dana", "", [1]],
    ["the customer name", "harborline", "", [2]],
    ["the submitter", "hal@", "", [2]],
    ["status alone", "", "in_progress", [2, 4]],
    ["status and text", "roof", "in_progress", [4]],
    ["an improvement without a description by its e-mail", "crew@velmora", "complete", [3]],
    ["nothing matches", "zzz", "", []],
  ] as const)("%s", (_name, search, status, ids) => {
    expect(filterImprovements(LIST, search, status).map((entry) => entry.id)).toEqual(ids);
  });

  it("labels in_progress differently in the filter and in a card", () => {
    expect([STATUS_FILTER_LABELS.in_progress, STATUS_CHOICE_LABELS.in_progress]).toEqual(["In progress", "In Progress"]);
  });
});
