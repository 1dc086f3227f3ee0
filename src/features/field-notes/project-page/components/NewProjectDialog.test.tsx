import { useState } from "react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { NEW_PROJECT_DEFAULTS, type NewProjectDraft } from "../lib/projectLifecycle";
import { NewProjectDialog } from "./NewProjectDialog";

function Harness({
  templates,
  start = NEW_PROJECT_DEFAULTS,
  onSubmit = () => undefined,
}: {
  templates: { id: number; name: string }[];
  start?: NewProjectDraft;
  onSubmit?: (draft: NewProjectDraft) => void;
}) {
  const [draft, setDraft] = useState(start);
  return (
    <NewProjectDialog
      draft={draft}
      templates={templates}
      isSaving={false}
      onChange={setDraft}
      onClose={() => undefined}
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit(draft);
      }}
    />
  );
}

const TEMPLATES = [
  { id: 4, name: "Reroof" },
  { id: 9, name: "Kitchen" },
];

describe("NewProjectDialog", () => {
  it("returns to a blank project when Contract is chosen, and offers templates again for Service", async () => {
    const user = userEvent.setup();
    render(<Harness templates={TEMPLATES} />);
    await user.click(screen.getByRole("radio", { name: "Use Template" }));
    expect(screen.getByRole("combobox", { name: "Template" })).toHaveTextContent("Reroof");
    await user.selectOptions(screen.getByRole("combobox", { name: "Project type" }), "contract");
    expect(screen.getByRole("radio", { name: "Blank Project" })).toBeChecked();
    expect(screen.getByRole("radio", { name: "Use Template" })).toBeDisabled();
    expect(screen.queryByRole("combobox", { name: "Template" })).toBeNull();
    await user.selectOptions(screen.getByRole("combobox", { name: "Project type" }), "service");
    expect(screen.getByRole("radio", { name: "Use Template" })).toBeEnabled();
  });

  it("draws a window of a grown template library and copies the template chosen from it", async () => {
    const user = userEvent.setup();
    const onSubmit = vi.fn();
    const library = Array.from({ length: 400 }, (_, index) => ({ id: 1000 + index, name: `Template ${index}` }));
    render(<Harness templates={library} onSubmit={onSubmit} />);
    await user.type(screen.getByRole("textbox", { name: "Project name" }), "Porch");
    await user.click(screen.getByRole("radio", { name: "Use Template" }));
    const choice = screen.getByRole("combobox", { name: "Template" });
    expect(choice).toHaveTextContent("Template 0");
    await user.click(choice);
    const list = screen.getByRole("listbox", { name: "Template" });
    expect(within(list).getAllByRole("option").length).toBeLessThan(60);
    await user.keyboard("{End}{ArrowUp}{Enter}");
    expect(choice).toHaveTextContent("Template 398");
    await user.click(screen.getByRole("button", { name: "Create Project" }));
    expect(onSubmit).toHaveBeenCalledWith(expect.objectContaining({ mode: "template", template_id: "1398" }));
  });

  it("offers no template choice without templates", () => {
    render(<Harness templates={[]} />);
    expect(screen.getByRole("radio", { name: "Use Template" })).toBeDisabled();
    expect(screen.queryByRole("combobox", { name: "Template" })).toBeNull();
  });

  it.each([
    ["", false],
    ["   ", false],
    [" Porch ", true],
  ])("name %j can be submitted: %s", async (name, enabled) => {
    const user = userEvent.setup();
    const onSubmit = vi.fn();
    render(<Harness templates={TEMPLATES} onSubmit={onSubmit} />);
    if (name) await user.type(screen.getByRole("textbox", { name: "Project name" }), name);
    expect(screen.getByRole("button", { name: "Create Project" })).toHaveProperty("disabled", !enabled);
  });

  it("keeps template mode unsubmittable without a template", () => {
    render(<Harness templates={[]} start={{ ...NEW_PROJECT_DEFAULTS, mode: "template", name: "Porch" }} />);
    expect(screen.getByRole("button", { name: "Create Project" })).toBeDisabled();
  });
});
