/** The writes of a project's sections: shown or hidden, named, added, deleted and put in order. */
import { writeOptions } from "@/records/resourceWrite";
import { createProjectSection, deleteProjectSection, reorderProjectSections, updateProjectSection } from "./projectsApi";
import type { ProjectSection } from "./projectRecords";
import { PROJECT_DATA_KEYS } from "./projectWrites";

const SECTION_SAVE_FAILED = "Section could not be saved.";

/** A built-in section has no record until it is first changed: the change then creates it. */
interface SectionChange {
  projectId: number;
  /** The section's record, if it has one. */
  section: ProjectSection | undefined;
  category: string;
}

export const projectSectionWrites = {
  setVisible: writeOptions({
    write: async ({ projectId, section, category, title, visible }: SectionChange & { title: string; visible: boolean }) => {
      if (section) await updateProjectSection(section.id, { is_visible: visible });
      else await createProjectSection({ project_id: projectId, category, title, is_visible: visible });
    },
    failureText: SECTION_SAVE_FAILED,
    refreshes: PROJECT_DATA_KEYS,
  }),
  /** Renames a section, or adds one (a new custom section without a category); answers a created section. */
  name: writeOptions({
    write: async ({
      projectId,
      section,
      category,
      title,
    }: Omit<SectionChange, "category"> & { category?: string; title: string }) => {
      if (section) {
        await updateProjectSection(section.id, { title });
        return null;
      }
      return createProjectSection({ project_id: projectId, title, ...(category ? { category } : {}) });
    },
    failureText: SECTION_SAVE_FAILED,
    refreshes: PROJECT_DATA_KEYS,
  }),
  /** `expectedItemCount` is the number of items shown: the service refuses when it changed. */
  delete: writeOptions({
    write: ({ sectionId, expectedItemCount }: { sectionId: number; expectedItemCount: number }) =>
      deleteProjectSection(sectionId, expectedItemCount),
    failureText: "Section could not be deleted.",
    refreshes: PROJECT_DATA_KEYS,
  }),
  reorder: writeOptions({
    write: ({ projectId, categories }: { projectId: number; categories: string[] }) =>
      reorderProjectSections(projectId, categories),
    failureText: "Project section order could not be saved.",
    refreshes: PROJECT_DATA_KEYS,
  }),
};
