/**
 * What the running poller does about push outside the desktop shell: renews this
 * installation's registration when it starts with notifications on, and in the
 * mobile shell renews it again whenever the device's token changes, opens the
 * notification the user acted on and the one that launched the application.
 */
import { mobilePlatform, mobilePushFacility, type PushAction } from "@/lib/mobile/pushFacility";
import { notificationsOn } from "./notificationAddress";
import { pushRoad, registerDevice, renewBrowserPush } from "./pushRoads";

export interface PushSessionSetup {
  email: string;
  businessIds: number[];
  /** Opens an address (checked by the caller) a notification carried. */
  open: (url: unknown) => void;
}

/** Starts the push side of a poller's life; gives the function that ends it. */
export function startPushSession({ email, businessIds, open }: PushSessionSetup): () => void {
  const road = pushRoad();
  if (road === "desktop") return () => undefined;
  const ignore = () => undefined;
  if (road === "browser") {
    if (notificationsOn(email)) renewBrowserPush(businessIds).catch(ignore);
    return () => undefined;
  }

  const facility = mobilePushFacility();
  if (!facility) return () => undefined;
  let ended = false;
  const urlOf = (action: PushAction | null | undefined) => action?.notification?.data?.url;
  const handles = [
    Promise.resolve(facility.addListener("pushNotificationActionPerformed", (action) => !ended && open(urlOf(action)))),
    Promise.resolve(
      facility.addListener("registration", (token) => {
        if (ended || !notificationsOn(email) || typeof token?.value !== "string" || !token.value) return;
        registerDevice(businessIds, mobilePlatform(), token.value).catch(ignore);
      }),
    ),
  ];
  facility
    .takeLaunchAction?.()
    .then((action) => !ended && action && open(urlOf(action)))
    .catch(ignore);
  // The token arrives through the listener above, which renews the registration.
  if (notificationsOn(email)) facility.register().catch(ignore);
  return () => {
    ended = true;
    for (const handle of handles) handle.then((registration) => registration.remove()).catch(ignore);
  };
}
