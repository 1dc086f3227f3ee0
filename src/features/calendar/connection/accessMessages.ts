/** What the editor says about calendar access, by access status and for a refused device calendar. */

export const ACCESS_GRANTED: readonly string[] = ["authorized", "fullAccess"];
export const ACCESS_BLOCKED: readonly string[] = ["denied", "restricted"];

export function isAccessGranted(status: string | null | undefined): boolean {
  return ACCESS_GRANTED.includes(status ?? "");
}

export function isAccessBlocked(status: string | null | undefined): boolean {
  return ACCESS_BLOCKED.includes(status ?? "");
}

export function calendarAccessMessage(status: string | null | undefined, deviceName: string): string {
  switch (status) {
    case "denied":
      return `Calendar Synchronization access is denied. For ${deviceName}, enable calendar access for VELMORA in device Settings.`;
    case "restricted":
      return "Calendar Synchronization access is restricted on this device.";
    case "unavailable":
      return "Calendar Synchronization is not available in this environment.";
    case "notDetermined":
      return `Connect Google or Microsoft Calendar, or grant ${deviceName} access, before synchronizing this event.`;
    case "writeOnly":
      return deviceName === "Apple Calendar"
        ? "VELMORA needs full Apple Calendar access to update and remove Apple-linked events."
        : "VELMORA needs full Device Calendar access to update and remove device-linked events.";
    default:
      return "Calendar Synchronization access could not be verified.";
  }
}

export function deviceAccessOffMessage(deviceName: string): string {
  return deviceName === "Apple Calendar"
    ? "Apple Calendar access is turned off. Enable Apple Calendar Access to use Apple calendars."
    : "Device Calendar access is turned off. Enable Device Calendar Access to use device calendars.";
}
