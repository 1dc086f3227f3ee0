import { render, screen } from "@testing-library/react";
import { makeTask } from "../lib/testTemplates";
import { PagedTemplateTasks } from "./PagedTemplateTasks";

const TASKS = Array.from({ length: 300 }, (_, index) => makeTask({ id: index + 1, title: `Step ${index + 1}` }));

describe("PagedTemplateTasks", () => {
  it.each([
    ["no edit open", null, 100],
    ["an edit open on the page", 40, 100],
    ["an edit open beyond the page", 250, 101],
  ])("draws the first page with %s", (_, editingId, drawn) => {
    render(<PagedTemplateTasks tasks={TASKS} editingId={editingId} renderTask={(task) => <li key={task.id}>{task.title}</li>} />);
    const titles = screen.getAllByRole("listitem").map((item) => item.textContent);
    expect(titles).toHaveLength(drawn);
    expect(titles.slice(0, 100)).toEqual(TASKS.slice(0, 100).map((task) => task.title));
    if (editingId !== null) expect(titles).toContain(`Step ${editingId}`);
    expect(screen.getByRole("button", { name: "Show more (100 of 300)" })).toBeInTheDocument();
  });
});
