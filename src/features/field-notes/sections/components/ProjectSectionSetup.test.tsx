import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { dismissTopAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { json } from "@/test/fakeApi";
import type { ProjectSection } from "@/records/projects";
import { indexProjectSections, projectSectionCategories } from "@/features/field-notes/lib/projectSections";
import { makeItem, makeProject } from "@/features/field-notes/lib/testRecords";
import { ProjectSectionSetup } from "./ProjectSectionSetup";

const project = makeProject({ id: 10, name: "Deck" });
const punchList: ProjectSection = {
  id: 5,
  project_id: 10,
  project_name: "Deck",
  category: "custom_punch",
  title: "Punch List",
  is_visible: true,
  position: 0,
};

function renderSetup() {
  const sections = [punchList];
  const sectionIndex = indexProjectSections(sections);
  render(
    <QueryClientProvider client={new QueryClient()}>
      <ProjectSectionSetup
        project={project}
        categories={projectSectionCategories(10, false, { sectionIndex, sections, focusedTaskProjectId: null })}
        sectionIndex={sectionIndex}
        items={[makeItem({ id: 1, project_id: 10, category: "custom_punch" })]}
        onSectionCreated={() => undefined}
      />
    </QueryClientProvider>,
  );
}

afterEach(() => vi.restoreAllMocks());

describe("section dialogs and the mobile back action", () => {
  it.each([
    ["the section name dialog", "Add Section", "dialog"],
    ["the delete-section dialog", "Delete Section: Punch List", "dialog"],
  ] as const)("closes %s", async (_name, opener, role) => {
    const user = userEvent.setup();
    renderSetup();
    await user.click(screen.getByRole("button", { name: opener }));
    expect(screen.getByRole(role)).toBeInTheDocument();
    act(() => void dismissTopAndroidBackLayer());
    expect(screen.queryByRole(role)).toBeNull();
    expect(dismissTopAndroidBackLayer()).toBe(false);
  });

  it("keeps the delete dialog open while its request runs", async () => {
    const user = userEvent.setup();
    let answer: (response: Response) => void = () => undefined;
    vi.spyOn(window, "fetch").mockImplementation(() => new Promise<Response>((resolve) => (answer = resolve)));
    renderSetup();
    await user.click(screen.getByRole("button", { name: "Delete Section: Punch List" }));
    await user.click(screen.getByRole("button", { name: "Delete Section" }));
    await screen.findByRole("button", { name: "Deleting…" });
    act(() => void dismissTopAndroidBackLayer());
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    await act(async () => answer(json(409, { detail: "The section now holds 2 items." })));
    expect(await screen.findByText("The section now holds 2 items.")).toBeInTheDocument();
    act(() => void dismissTopAndroidBackLayer());
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
