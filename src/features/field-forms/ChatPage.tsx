export { ChatPage } from "./chat/ChatPage";
