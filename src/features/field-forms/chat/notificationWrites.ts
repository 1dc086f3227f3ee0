/**
 * Switching notifications on this device on and off: asking for permission
 * and registering for push where push exists, or ending the registration.
 */
import { writeOptions } from "@/records/resourceWrite";
import { disableNotifications, enableNotifications } from "./notificationDelivery";

const FAILURE_TEXT = "Unable to change notification settings.";

export const notificationWrites = {
  /** Answers the text to show: which kind of notifications are on. */
  enable: writeOptions({
    write: (businessIds: number[]) => enableNotifications(businessIds),
    failureText: FAILURE_TEXT,
  }),
  disable: writeOptions({
    write: () => disableNotifications(),
    failureText: FAILURE_TEXT,
  }),
};
