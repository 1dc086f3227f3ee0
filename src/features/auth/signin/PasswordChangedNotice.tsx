/** The sign-in page's word after a password change (`/login?passwordChanged=1`), in either host's form. */
import { useSearchParams } from "react-router";
import { Notice } from "@/components/form";

export const PASSWORD_CHANGED_TEXT = "Password changed. Sign in with your new password.";

export function PasswordChangedNotice() {
  const [searchParams] = useSearchParams();
  return searchParams.get("passwordChanged") === "1" ? <Notice>{PASSWORD_CHANGED_TEXT}</Notice> : null;
}
