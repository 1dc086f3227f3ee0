import { ErrorNotice } from "@/components/form";

/** A failure message announced to assistive technology; nothing without a message. */
export function FormAlert({ message }: { message: string | null | undefined }) {
  if (!message) return null;
  return (
    <div role="alert">
      <ErrorNotice>{message}</ErrorNotice>
    </div>
  );
}
