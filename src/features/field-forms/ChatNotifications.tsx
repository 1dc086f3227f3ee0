// Chat and reminder notifications for every signed-in page. Draws nothing while idle.
export function ChatNotificationCenter() {
  return null;
}

/** The header switch for desktop notifications; it draws nothing until notifications can be switched here. */
export function ChatNotificationToggle() {
  return null;
}
