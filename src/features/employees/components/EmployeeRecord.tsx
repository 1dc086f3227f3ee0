/**
 * The personnel file of one user: contact and emergency details and uploaded
 * paperwork, below `/employees/<userId>`. Its place on the card is kept; the
 * sections come next.
 */
export interface EmployeeRecordProps {
  /** The user's sign-in identity (`WorkspaceUser.id`). */
  userId: string;
  /** The sign-in e-mail, shown while no contact e-mail is stored. */
  email: string;
}

export function EmployeeRecord(_props: EmployeeRecordProps) {
  return null;
}
