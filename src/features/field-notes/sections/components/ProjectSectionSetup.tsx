import { useState, type FormEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { Pencil, Plus, X } from "lucide-react";
import { ConfirmDialog } from "@/components/ConfirmDialog";
import { Dialog } from "@/components/Dialog";
import { formInputClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import {
  createProjectSection,
  deleteProjectSection,
  type Project,
  type ProjectItem,
  type ProjectSection,
  updateProjectSection,
} from "@/records/projects";
import { refreshProjectData } from "@/features/field-notes/hooks/refreshProjectData";
import { errorMessage } from "@/features/field-notes/lib/errorMessage";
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

const SAVE_FAILED = "Section could not be saved.";

/** The "Sections" block of the setup panel: show, hide, rename, add and delete the project's sections. */
export function ProjectSectionSetup({ project, categories, sectionIndex, items, onSectionCreated }: ProjectSectionSetupProps) {
  const queryClient = useQueryClient();
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [nameDialog, setNameDialog] = useState<NameDialog | null>(null);
  const [name, setName] = useState("");
  const [dialogError, setDialogError] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<{ section: ProjectSection; count: number } | null>(null);
  const refresh = () => refreshProjectData(queryClient);
  const sectionOf = (category: string) => sectionIndex.get(sectionKey(project.id, category));
  // The mobile back action closes an open dialog, but never while its request runs.
  useAndroidBackLayer(nameDialog !== null || deleting !== null, running ? null : () => closeDialogs());

  function closeDialogs() {
    setNameDialog(null);
    setDeleting(null);
    setDialogError(null);
  }

  async function setVisible(category: SectionCategory, visible: boolean) {
    setError(null);
    setRunning(true);
    try {
      const section = sectionOf(category.id);
      if (section) await updateProjectSection(section.id, { is_visible: visible });
      else
        await createProjectSection({ project_id: project.id, category: category.id, title: category.label, is_visible: visible });
      await refresh();
    } catch (failure) {
      setError(errorMessage(failure, SAVE_FAILED));
    } finally {
      setRunning(false);
    }
  }

  function openNameDialog(dialog: NameDialog) {
    setNameDialog(dialog);
    setName(dialog.mode === "rename" ? dialog.name : "");
    setDialogError(null);
  }

  async function saveName(event: FormEvent) {
    event.preventDefault();
    const title = name.trim();
    if (!nameDialog || isBlankText(title) || running) return;
    setRunning(true);
    try {
      const section = nameDialog.mode === "rename" ? sectionOf(nameDialog.category) : undefined;
      if (section) {
        await updateProjectSection(section.id, { title });
      } else {
        const category = nameDialog.mode === "rename" ? nameDialog.category : undefined;
        const created = await createProjectSection({ project_id: project.id, title, ...(category ? { category } : {}) });
        onSectionCreated(created.project_id ?? project.id, created.category);
      }
      setNameDialog(null);
      setDialogError(null);
      await refresh();
    } catch (failure) {
      setDialogError(errorMessage(failure, SAVE_FAILED));
    } finally {
      setRunning(false);
    }
  }

  async function confirmDelete() {
    if (!deleting) return;
    setRunning(true);
    try {
      await deleteProjectSection(deleting.section.id, deleting.count);
      setDeleting(null);
      setDialogError(null);
      await refresh();
    } catch (failure) {
      setDialogError(errorMessage(failure, "Section could not be deleted."));
    } finally {
      setRunning(false);
    }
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
                    setDialogError(null);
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
      {!nameDialog && <FormAlert message={error} />}
      {nameDialog && (
        <Dialog
          title={nameDialog.mode === "rename" ? "Edit Name" : "Add Section"}
          busy={running}
          onClose={() => (running ? undefined : setNameDialog(null))}
        >
          <form onSubmit={(event) => void saveName(event)} className="flex flex-col gap-4">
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
                  setDialogError(null);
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
          onConfirm={() => void confirmDelete()}
          onCancel={() => setDeleting(null)}
        />
      )}
    </div>
  );
}
