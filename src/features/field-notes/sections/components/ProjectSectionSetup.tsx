import { useState, type FormEvent } from "react";
import { Pencil, Plus, X } from "lucide-react";
import { ConfirmDialog } from "@/components/ConfirmDialog";
import { Dialog } from "@/components/Dialog";
import { formInputClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { type Project, type ProjectItem, type ProjectSection } from "@/records/projects";
import { projectSectionWrites } from "@/records/projects/projectSectionWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { isCustomCategory, sectionKey, type SectionCategory } from "@/features/field-notes/lib/projectSections";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

export interface ProjectSectionSetupProps {
  project: Project;
  categories: readonly SectionCategory[];
  sectionIndex: ReadonlyMap<string, ProjectSection>;
  items: readonly ProjectItem[];
  /** Opens a newly created section. */
  onSectionCreated: (projectId: number, category: string) => void;
}

type NameDialog = { mode: "add" } | { mode: "rename"; category: string; name: string };

/** The "Sections" block of the setup panel: show, hide, rename, add and delete the project's sections. */
export function ProjectSectionSetup({ project, categories, sectionIndex, items, onSectionCreated }: ProjectSectionSetupProps) {
  const [nameDialog, setNameDialog] = useState<NameDialog | null>(null);
  const [name, setName] = useState("");
  const [deleting, setDeleting] = useState<{ section: ProjectSection; count: number } | null>(null);
  const setVisibility = useResourceWrite(projectSectionWrites.setVisible);
  const saveName = useResourceWrite(projectSectionWrites.name, {
    onSuccess: (created) => {
      if (created) onSectionCreated(created.project_id ?? project.id, created.category);
      setNameDialog(null);
    },
  });
  const deleteSection = useResourceWrite(projectSectionWrites.delete, { onSuccess: () => setDeleting(null) });
  const running = setVisibility.isPending || saveName.isPending || deleteSection.isPending;
  const sectionOf = (category: string) => sectionIndex.get(sectionKey(project.id, category));
  // The mobile back action closes an open dialog, but never while its request runs.
  useAndroidBackLayer(nameDialog !== null || deleting !== null, running ? null : () => closeDialogs());

  // A dialog shows the failure of its own write; a dialog opened anew starts without one.
  const dialogError = saveName.error ?? deleteSection.error;
  function clearDialogError() {
    saveName.clearError();
    deleteSection.clearError();
  }

  function closeDialogs() {
    setNameDialog(null);
    setDeleting(null);
    clearDialogError();
  }

  function setVisible(category: SectionCategory, visible: boolean) {
    const section = sectionOf(category.id);
    void setVisibility.run({ projectId: project.id, section, category: category.id, title: category.label, visible });
  }

  function openNameDialog(dialog: NameDialog) {
    setNameDialog(dialog);
    setName(dialog.mode === "rename" ? dialog.name : "");
    clearDialogError();
  }

  function submitName(event: FormEvent) {
    event.preventDefault();
    const title = name.trim();
    if (!nameDialog || isBlankText(title) || running) return;
    const category = nameDialog.mode === "rename" ? nameDialog.category : undefined;
    const section = category === undefined ? undefined : sectionOf(category);
    void saveName.run({ projectId: project.id, section, category, title });
  }

  function confirmDelete() {
    if (deleting) void deleteSection.run({ sectionId: deleting.section.id, expectedItemCount: deleting.count });
  }

  return (
    <div role="group" aria-label="Section customization" className="flex flex-col gap-2">
      <div className="flex items-center gap-2">
        <h3 className="text-sm font-semibold text-ink">Sections</h3>
        <button type="button" className={secondaryButtonClass} onClick={() => openNameDialog({ mode: "add" })}>
          <Plus aria-hidden="true" className="h-4 w-4" />
          Add Section
        </button>
      </div>
      <ul className="flex flex-wrap gap-2">
        {categories.map((category) => {
          const section = sectionOf(category.id);
          const title = section?.title || category.label;
          return (
            <li key={category.id} className="flex items-center gap-1 rounded-full border border-ink/10 px-3 py-1 text-sm">
              <label className="flex items-center gap-1">
                <input
                  type="checkbox"
                  checked={section?.is_visible !== false}
                  disabled={running}
                  onChange={(event) => void setVisible(category, event.target.checked)}
                />
                {title}
              </label>
              <button
                type="button"
                aria-label={`Edit Name: ${title}`}
                title="Edit Name"
                onClick={() => openNameDialog({ mode: "rename", category: category.id, name: title })}
                className="p-1"
              >
                <Pencil aria-hidden="true" className="h-3 w-3" />
              </button>
              {section && isCustomCategory(section.category) && (
                <button
                  type="button"
                  aria-label={`Delete Section: ${title}`}
                  title="Delete Section"
                  onClick={() => {
                    clearDialogError();
                    setDeleting({
                      section,
                      count: items.filter((item) => item.project_id === project.id && item.category === section.category).length,
                    });
                  }}
                  className="p-1"
                >
                  <X aria-hidden="true" className="h-3 w-3" />
                </button>
              )}
            </li>
          );
        })}
      </ul>
      {!nameDialog && <FormAlert message={setVisibility.error} />}
      {nameDialog && (
        <Dialog
          title={nameDialog.mode === "rename" ? "Edit Name" : "Add Section"}
          busy={running}
          onClose={() => (running ? undefined : setNameDialog(null))}
        >
          <form onSubmit={submitName} className="flex flex-col gap-4">
            <label className="flex flex-col gap-1 text-sm font-medium text-graphite">
              Section Name
              <input
                autoFocus
                required
                maxLength={255}
                className={formInputClass}
                value={name}
                onChange={(event) => setName(event.target.value)}
              />
            </label>
            <FormAlert message={dialogError} />
            <div className="flex justify-end gap-2">
              <button
                type="button"
                className={secondaryButtonClass}
                disabled={running}
                onClick={() => {
                  setNameDialog(null);
                  clearDialogError();
                }}
              >
                Cancel
              </button>
              <button type="submit" className={primaryButtonClass} disabled={running || isBlankText(name)}>
                {running ? "Saving…" : "Save Section"}
              </button>
            </div>
          </form>
        </Dialog>
      )}
      {deleting && (
        <ConfirmDialog
          title={`Delete ${deleting.section.title}?`}
          question={`This will permanently delete this section and its ${deleting.count} ${deleting.count === 1 ? "item" : "items"}.`}
          confirmLabel={running ? "Deleting…" : "Delete Section"}
          danger
          busy={running}
          error={dialogError}
          onConfirm={confirmDelete}
          onCancel={() => setDeleting(null)}
        />
      )}
    </div>
  );
}
