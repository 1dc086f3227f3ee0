/**
 * Foreground and background changes of the mobile shell's application, as the
 * session recovery and the maintenance notice use them. Outside the mobile
 * shell nothing is registered.
 */
import { mobileAppFacility } from "./appFacility";

/**
 * Calls `onChange` with whether the application is active after every change.
 * Resolves with the function that removes the listener (a no-op when the shell
 * offers no application facility).
 */
export async function listenToAppState(onChange: (isActive: boolean) => void): Promise<() => void> {
  const facility = mobileAppFacility();
  if (!facility) return () => undefined;
  const registration = await facility.addListener("appStateChange", (state) => onChange(state?.isActive === true));
  return () => {
    void registration.remove();
  };
}
