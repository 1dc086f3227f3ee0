// The announcement form's rules: its state through review and send, what may be
// submitted, the review summary and what the service is sent.
import { isBlankText } from "@/lib/blankText";
import type {
  AnnouncementCategory,
  AnnouncementTarget,
  ConsoleId,
  NewConsoleAnnouncement,
} from "@/features/console/api/consoleRecords";

export const ANNOUNCEMENT_CATEGORIES: readonly AnnouncementCategory[] = ["optional", "account", "billing", "security"];
export const TITLE_MAX_LENGTH = 160;
export const MESSAGE_MAX_LENGTH = 10_000;

export interface AnnouncementFormState {
  target: AnnouncementTarget;
  customerIds: ConsoleId[];
  category: AnnouncementCategory;
  title: string;
  body: string;
  submissionId: string;
  reviewing: boolean;
  /** The last send went through: "Announcement saved." shows until the next change. */
  saved: boolean;
}

export type AnnouncementFormEdit = Partial<Pick<AnnouncementFormState, "target" | "category" | "title" | "body">> & {
  toggleCustomer?: ConsoleId;
};

/** Every action that needs a new submission id carries one, so the reducer stays pure. */
export type AnnouncementFormAction =
  | { type: "edit"; edit: AnnouncementFormEdit; submissionId: string }
  | { type: "review" }
  | { type: "sent"; submissionId: string };

export function initialAnnouncementForm(submissionId: string): AnnouncementFormState {
  return {
    target: "customers",
    customerIds: [],
    category: "optional",
    title: "",
    body: "",
    submissionId,
    reviewing: false,
    saved: false,
  };
}

function toggled(ids: readonly ConsoleId[], id: ConsoleId): ConsoleId[] {
  return ids.includes(id) ? ids.filter((entry) => entry !== id) : [...ids, id];
}

export function announcementFormReducer(state: AnnouncementFormState, action: AnnouncementFormAction): AnnouncementFormState {
  switch (action.type) {
    case "edit": {
      // Any change ends the review: what was reviewed is no longer what would be sent.
      const { toggleCustomer, ...fields } = action.edit;
      const customerIds = toggleCustomer === undefined ? state.customerIds : toggled(state.customerIds, toggleCustomer);
      return { ...state, ...fields, customerIds, submissionId: action.submissionId, reviewing: false, saved: false };
    }
    case "review":
      return { ...state, reviewing: true };
    case "sent":
      // Audience, customers and notice type stay for the next announcement.
      return { ...state, title: "", body: "", submissionId: action.submissionId, reviewing: false, saved: true };
  }
}

export function canSubmitAnnouncement(state: Pick<AnnouncementFormState, "title" | "body" | "target" | "customerIds">): boolean {
  if (isBlankText(state.title) || isBlankText(state.body)) return false;
  return state.target === "all" || state.customerIds.length > 0;
}

/** "all customers", or "<n> selected customer(s)". */
export function audienceSummary(target: AnnouncementTarget, chosenCount: number): string {
  return target === "all" ? "all customers" : `${chosenCount} selected customer(s)`;
}

export function reviewLine(state: Pick<AnnouncementFormState, "title" | "category" | "target" | "customerIds">): string {
  return `Ready to send “${state.title}” as a ${state.category} notice to ${audienceSummary(state.target, state.customerIds.length)}. Confirm to save the announcement and recipient history.`;
}

/** The request: title and message exactly as typed; chosen ids only for chosen customers. */
export function announcementRequest(state: AnnouncementFormState): NewConsoleAnnouncement {
  return {
    submission_id: state.submissionId,
    title: state.title,
    body: state.body,
    category: state.category,
    target: state.target,
    customer_ids: state.target === "customers" ? [...state.customerIds] : [],
  };
}
