// Whether an employee has forms to fill: employees without assignments do not see Forms.
import { useQuery } from "@tanstack/react-query";
import { apiRequest } from "../api";
import { hasAreaAccess, type PermissionSubject } from "../permissions";

export interface FormAssignment {
  project_id: number;
  [field: string]: unknown;
}

export interface FormAssignments {
  assignments: FormAssignment[];
}

export const FORM_AVAILABILITY_REFETCH_MS = 15_000;

export function getFormAvailability(): Promise<FormAssignments> {
  return apiRequest<FormAssignments>("/field-forms/availability");
}

export function useFormAvailability(user: (PermissionSubject & { email?: string | null }) | null | undefined) {
  const employee = user?.role === "member";
  const allowed = hasAreaAccess(user, "forms");
  const active = employee && allowed;
  const query = useQuery({
    queryKey: ["form-availability", user?.email ?? ""],
    queryFn: getFormAvailability,
    enabled: active,
    refetchInterval: FORM_AVAILABILITY_REFETCH_MS,
    refetchIntervalInBackground: false,
  });
  const assignments = active && Array.isArray(query.data?.assignments) ? query.data.assignments : [];
  return {
    employee,
    allowed,
    assignments,
    loading: active && query.isPending,
    // A failed refresh keeps the assignments last read (and the report open on them) on screen.
    error: active && query.isError && query.data === undefined,
  };
}
