/**
 * The public account pages (sign-up, link requests, new password, e-mail
 * verification) and the sign-up preview, loaded together on first use.
 */
export { CreateAccountPage } from "./account/CreateAccountPage";
export { RequestAccountPage, type AccountRequestMode } from "./account/RequestAccountPage";
export { ResetPasswordPage } from "./account/ResetPasswordPage";
export { VerifyEmailPage } from "./account/VerifyEmailPage";
export { SignupDesktopPreview } from "./account/SignupDesktopPreview";
export {
  getAccountWindowBridge,
  removeUrlParams,
  returnToNativeLogin,
  takeNativeVerificationCallback,
} from "./account/accountWindow";
