import { ErrorNotice } from "@/components/form";

/** A failure message (an alert region); nothing without a message. */
export function FormAlert({ message }: { message: string | null | undefined }) {
  return message ? <ErrorNotice>{message}</ErrorNotice> : null;
}
