/** The settings' own password change; the session ends once the service accepts it. */
import { changePassword, type PasswordChange } from "@/features/auth/authApi";
import { writeOptions } from "@/records/resourceWrite";
import { PASSWORD_NOT_CHANGED, passwordRefusalText } from "../lib/passwordError";

export const passwordWrites = {
  change: writeOptions({
    write: (change: PasswordChange) => changePassword(change),
    failureText: PASSWORD_NOT_CHANGED,
    explainFailure: passwordRefusalText,
  }),
};
