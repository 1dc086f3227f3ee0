// The projects a member may be assigned to, read by the "Authorized Projects" section.
export const employeeProjectKeys = {
  all: ["employee-projects"] as const,
  ofUser: (userId: string) => ["employee-projects", userId] as const,
};
