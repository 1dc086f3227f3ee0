import { useState } from "react";
import { EmployeeContactSection } from "./EmployeeContactSection";
import { PaperworkSection } from "./PaperworkSection";

/**
 * The personnel file of one user: contact and emergency details and uploaded
 * paperwork, below `/employees/<userId>`. The card mounts it anew for each
 * user, which resets the page, the status and any open dialog.
 */
export interface EmployeeRecordProps {
  /** The user's sign-in identity (`WorkspaceUser.id`). */
  userId: string;
  /** The sign-in e-mail, shown while no contact e-mail is stored. */
  email: string;
  /** The user's name, as the delete question names it. */
  fullName: string;
}

type RecordStatus = "" | "Contact Saved" | "Paperwork Uploaded";

export function EmployeeRecord({ userId, email, fullName }: EmployeeRecordProps) {
  // One status for the whole file: a contact save replaces the upload's and the other way round.
  const [status, setStatus] = useState<RecordStatus>("");

  return (
    <div className="space-y-8 border-t border-ink/10 pt-6">
      <EmployeeContactSection
        userId={userId}
        email={email}
        saved={status === "Contact Saved"}
        onSaving={() => setStatus("")}
        onSaved={() => setStatus("Contact Saved")}
      />
      <PaperworkSection
        userId={userId}
        fullName={fullName}
        uploaded={status === "Paperwork Uploaded"}
        onUploaded={() => setStatus("Paperwork Uploaded")}
      />
    </div>
  );
}
