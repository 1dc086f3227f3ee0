// Public path of the page's sign-out steps.
export { signOutOfSession } from "./session/signOut";
