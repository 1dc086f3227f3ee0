/** Object types with their labels; the listable ones (filter and note lists) in list order. */
export const LISTABLE_OBJECT_TYPES = [
  { value: "business", label: "Business" },
  { value: "contact", label: "Contact" },
  { value: "command_center_item", label: "Operational Procedure" },
  { value: "field_note_item", label: "Project Item" },
  { value: "equipment", label: "Equipment" },
  { value: "subcontractor", label: "Subcontractor" },
  { value: "project_template", label: "Project Template" },
  { value: "project", label: "Project" },
] as const;

const OBJECT_LABELS: Record<string, string> = {
  ...Object.fromEntries(LISTABLE_OBJECT_TYPES.map((type) => [type.value, type.label])),
  feedback_item: "Feedback",
  calendar_event: "Calendar",
  company_document: "Company Document",
  document_folder: "Document Folder",
  user_permissions: "User Permissions",
};

interface CategoryLabels {
  chip: string;
  one: string;
  several: string;
}

const CATEGORY_LABELS: Record<string, CategoryLabels> = {
  notes: { chip: "Note", one: "note added", several: "notes added" },
  tasks: { chip: "Task", one: "task completed", several: "tasks completed" },
  documents: { chip: "Document", one: "document added", several: "documents added" },
  equipment: { chip: "Equipment", one: "equipment activity", several: "equipment activities" },
  financial: { chip: "Financial", one: "financial activity", several: "financial activities" },
  status_changes: { chip: "Status change", one: "status change", several: "status changes" },
  project_events: { chip: "Project event", one: "project event", several: "project events" },
};

/** The choices of the category filter, "all" first. */
export const CATEGORY_FILTERS = [
  { value: "all", label: "All activity" },
  { value: "notes", label: "Notes" },
  { value: "tasks", label: "Tasks" },
  { value: "equipment", label: "Equipment" },
  { value: "status_changes", label: "Status Changes" },
  { value: "project_events", label: "Project Events" },
] as const;

const EVENT_TYPE_LABELS: Record<string, string> = {
  create: "Created",
  update: "Updated",
  delete: "Deleted",
  note: "Manual note",
};

// Unknown values (a newer service's) show as sent rather than vanish.
export const objectTypeLabel = (type: string) => OBJECT_LABELS[type] ?? type;
export const categoryLabel = (category: string) => CATEGORY_LABELS[category]?.chip ?? category;
export const eventTypeLabel = (type: string) => EVENT_TYPE_LABELS[type] ?? type;

/** "1 note added", "3 tasks completed". */
export function categoryCount(category: string, count: number): string {
  const labels = CATEGORY_LABELS[category];
  if (!labels) return `${count} ${category}`;
  return `${count} ${count === 1 ? labels.one : labels.several}`;
}
