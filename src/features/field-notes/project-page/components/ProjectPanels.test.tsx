import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Subcontractor } from "@/records/subcontractors";
import { makeProject } from "@/features/field-notes/lib/testRecords";
import { ProjectPanels } from "./ProjectPanels";
import { ProjectSubcontractorsPanel } from "./ProjectSubcontractorsPanel";

describe("ProjectPanels", () => {
  const panels = [
    { id: "setup", label: "Setup", content: <input aria-label="Draft" /> },
    { id: "photos", label: "Photos", content: <p>Photos here</p> },
  ];

  it("opens one panel at a time and keeps a closed panel's typed text", async () => {
    const user = userEvent.setup();
    render(<ProjectPanels panels={panels} reports={<p>Reports here</p>} />);
    expect(screen.getByRole("group", { name: "Project setup" })).toBeInTheDocument();
    expect(screen.queryByRole("region")).toBeNull();
    await user.click(screen.getByRole("button", { name: "Setup" }));
    await user.type(screen.getByRole("textbox", { name: "Draft" }), "kept");
    await user.click(screen.getByRole("button", { name: "Photos" }));
    expect(screen.getByRole("button", { name: "Setup" })).toHaveAttribute("aria-expanded", "false");
    expect(screen.getByRole("button", { name: "Photos" })).toHaveAttribute("data-header-variant", "primary");
    await user.click(screen.getByRole("button", { name: "Photos" }));
    expect(screen.queryByRole("region")).toBeNull();
    await user.click(screen.getByRole("button", { name: "Setup" }));
    expect(screen.getByRole("textbox", { name: "Draft" })).toHaveValue("kept");
    expect(screen.getAllByRole("button").map((button) => button.textContent)).toEqual(["Setup", "Photos", "Reports"]);
  });

  it("starts with the initial panel open", () => {
    render(<ProjectPanels panels={panels} initialPanel="photos" />);
    expect(screen.getByRole("region", { name: "Photos" })).toHaveTextContent("Photos here");
  });
});

describe("ProjectSubcontractorsPanel", () => {
  const sub = (id: number, company_name: string) => ({ id, company_name, business_id: 2, is_archived: false }) as Subcontractor;
  const project = makeProject({ id: 5, name: "Deck" });

  it("adds to and removes from the whole assigned list", async () => {
    const user = userEvent.setup();
    const onAssign = vi.fn();
    render(
      <ProjectSubcontractorsPanel
        project={project}
        availableSubcontractors={[sub(1, "Bright Spark"), sub(2, "Clearwater"), sub(3, "Top Coat")]}
        assignedSubcontractors={[sub(1, "Bright Spark")]}
        isSaving={false}
        onAssign={onAssign}
      />,
    );
    const select = screen.getByRole("combobox", { name: "Assign subcontractor" });
    expect(select).toHaveTextContent("Assign subcontractor");
    await user.click(select);
    expect(
      within(screen.getByRole("listbox", { name: "Assign subcontractor" }))
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Assign subcontractor", "Clearwater", "Top Coat"]);
    expect(screen.getByRole("button", { name: "Add" })).toBeDisabled();
    await user.click(screen.getByRole("option", { name: "Top Coat" }));
    expect(select).toHaveTextContent("Top Coat");
    await user.click(screen.getByRole("button", { name: "Add" }));
    expect(onAssign).toHaveBeenLastCalledWith([1, 3]);
    expect(select).toHaveTextContent("Assign subcontractor");
    await user.click(screen.getByRole("button", { name: "Remove Bright Spark from Deck" }));
    expect(onAssign).toHaveBeenLastCalledWith([]);
  });

  // Typing jumps far down the list; a click takes an option drawn at its top.
  it.each([
    { way: "typing a name and Enter", keys: "Firm 250{Enter}", click: null, name: "Firm 250", id: 250 },
    { way: "a click on a drawn option", keys: null, click: "Firm 006", name: "Firm 006", id: 6 },
  ])("offers 300 subcontractors in a list that draws only a few, chosen by $way", async ({ keys, click, name, id }) => {
    const user = userEvent.setup();
    const onAssign = vi.fn();
    const firms = Array.from({ length: 301 }, (_, index) => sub(index + 1, `Firm ${String(index + 1).padStart(3, "0")}`));
    render(
      <ProjectSubcontractorsPanel
        project={project}
        availableSubcontractors={firms}
        assignedSubcontractors={[firms[0]]}
        isSaving={false}
        onAssign={onAssign}
      />,
    );
    expect(screen.queryAllByRole("option")).toHaveLength(0);
    const select = screen.getByRole("combobox", { name: "Assign subcontractor" });
    await user.click(select);
    const drawn = within(screen.getByRole("listbox", { name: "Assign subcontractor" })).getAllByRole("option");
    expect(drawn.length).toBeGreaterThan(1);
    expect(drawn.length).toBeLessThan(60);
    expect(drawn.slice(0, 2).map((option) => option.textContent)).toEqual(["Assign subcontractor", "Firm 002"]);
    if (keys) await user.keyboard(keys);
    if (click) await user.click(screen.getByRole("option", { name: click }));
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(select).toHaveTextContent(name);
    await user.click(screen.getByRole("button", { name: "Add" }));
    expect(onAssign).toHaveBeenLastCalledWith([1, id]);
  });

  it("disables the choice when every subcontractor is assigned or while saving, and says when none is", () => {
    const { rerender } = render(
      <ProjectSubcontractorsPanel
        project={project}
        availableSubcontractors={[sub(1, "A")]}
        assignedSubcontractors={[sub(1, "A")]}
        isSaving={false}
        onAssign={() => undefined}
      />,
    );
    expect(screen.getByRole("combobox", { name: "Assign subcontractor" })).toBeDisabled();
    rerender(
      <ProjectSubcontractorsPanel
        project={project}
        availableSubcontractors={[sub(1, "A"), sub(2, "B")]}
        assignedSubcontractors={[sub(1, "A")]}
        isSaving={false}
        onAssign={() => undefined}
      />,
    );
    expect(screen.getByRole("combobox", { name: "Assign subcontractor" })).toBeEnabled();
    rerender(
      <ProjectSubcontractorsPanel
        project={project}
        availableSubcontractors={[sub(1, "A"), sub(2, "B")]}
        assignedSubcontractors={[sub(1, "A")]}
        isSaving
        onAssign={() => undefined}
      />,
    );
    expect(screen.getByRole("combobox", { name: "Assign subcontractor" })).toBeDisabled();
    rerender(
      <ProjectSubcontractorsPanel
        project={project}
        availableSubcontractors={[]}
        assignedSubcontractors={[]}
        isSaving={false}
        onAssign={() => undefined}
      />,
    );
    expect(screen.getByText("No subcontractors assigned.")).toBeInTheDocument();
  });
});
