/**
 * The "Authorized Projects" section of a member's card: the projects the member
 * is assigned to. Its place on the card is kept; the assignment lists come next.
 */
export interface AuthorizedProjectsProps {
  /** The member's sign-in identity (`WorkspaceUser.id`). */
  userId: string;
  /** An inactive member's assignments are shown but cannot be changed. */
  isActive: boolean;
}

export function AuthorizedProjects(_props: AuthorizedProjectsProps) {
  return null;
}
