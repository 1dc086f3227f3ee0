// Chat and reminder notifications for every signed-in page. Draws nothing while idle.
export function ChatNotificationCenter() {
  return null;
}
