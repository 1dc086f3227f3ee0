// Records the operator console reads from the service. Identifiers are kept
// exactly as the service sends them; instants are ISO 8601 texts.

export type ConsoleId = string | number;

/** The environment value of a local test tenant; any other value is production. */
export const LOCAL_TEST_ENVIRONMENT = "local/test";

export interface ConsoleCustomer {
  id: ConsoleId;
  name: string;
  email: string | null;
  environment: string;
  is_test_customer: boolean;
  is_protected: boolean;
  created_at: string;
  email_verified_at: string | null;
  last_activity_at: string | null;
  business_count: number | null;
  user_count: number;
  open_improvements: number;
  latest_terms_accepted_at: string | null;
  latest_terms_version: string | null;
  can_suspend: boolean;
  access_suspended_by_admin: boolean;
  can_permanently_delete: boolean;
}

export interface DeletionResource {
  resource: string;
  description: string;
  count: number;
}

export interface CustomerDeletionPreview {
  environment: string;
  blockers: string[];
  resources: DeletionResource[];
  requires_backup: boolean;
  can_skip_backup: boolean;
  ready: boolean;
}

export interface ConsoleAccountDeletionRequest {
  id: ConsoleId;
  business_name: string;
  email: string;
  customer_name: string;
  created_at: string;
  status: string;
}

export type AnnouncementCategory = "optional" | "account" | "billing" | "security";
export type AnnouncementTarget = "customers" | "all";

export interface ConsoleAnnouncement {
  id: ConsoleId;
  title: string;
  body: string;
  category: AnnouncementCategory | string;
  created_at: string;
  audience: { target: AnnouncementTarget | string; [key: string]: unknown };
  recipients: number;
  delivered: number;
  read: number;
  dismissed: number;
  suppressed: number;
}

export interface NewConsoleAnnouncement {
  submission_id: string;
  title: string;
  body: string;
  category: AnnouncementCategory;
  target: AnnouncementTarget;
  customer_ids: ConsoleId[];
}

export interface AnnouncementReceipt {
  customer_id: ConsoleId;
  auth_user_id: ConsoleId;
  delivered_at: string | null;
  read_at: string | null;
  dismissed_at: string | null;
  suppressed: boolean;
}

export interface ConsoleReview {
  id: ConsoleId;
  display_name: string;
  company_name: string;
  rating: number;
  body: string;
  platform: string;
  created_at: string;
  published: boolean;
  publication_consent: boolean;
}

export type ImprovementStatus = "new" | "planned" | "in_progress" | "complete";

export interface ConsoleImprovement {
  id: ConsoleId;
  title: string;
  description: string | null;
  customer_name: string;
  submitter_email: string;
  status: ImprovementStatus;
  feedback_type: string;
  priority: string;
  related_module: string;
}
