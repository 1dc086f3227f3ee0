// Public path of the chat notifications: the switch and the notification centre, offered to the shell and the calendar.
export * from "./chat/ChatNotifications";
