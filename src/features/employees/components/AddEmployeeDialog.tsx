import { useRef, useState } from "react";
import { useConfirmation } from "@/components/ConfirmDialog";
import { Dialog } from "@/components/Dialog";
import { AddEmployeeForm, type AddFormState } from "./AddEmployeeForm";

/**
 * The "Add Employee" dialog, open while rendered. It never closes while the
 * form is creating a user and asks before discarding typed input; closing
 * discards the form, a temporary password still shown included.
 */
export function AddEmployeeDialog({ onClose }: { onClose: () => void }) {
  const [state, setState] = useState<AddFormState>({ dirty: false, busy: false });
  const stateRef = useRef(state);
  stateRef.current = state;
  const { confirm, confirmation } = useConfirmation();

  async function requestClose() {
    if (stateRef.current.busy) return;
    if (stateRef.current.dirty && !(await confirm("Discard unsaved employee details?"))) return;
    onClose();
  }

  return (
    <>
      <Dialog title="Add Employee" busy={state.busy} onClose={() => void requestClose()}>
        <AddEmployeeForm onStateChange={setState} />
      </Dialog>
      {confirmation}
    </>
  );
}
