// What the notification feeds (chat messages, calendar reminders) share: a first
// read without a cursor answers only what came within the last minutes, so
// switching notifications on never floods a device with old ones.
export const RECENT_MS = 5 * 60 * 1000;
