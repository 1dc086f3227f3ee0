import { useState } from "react";
import { ChatThread } from "./ChatThread";

/**
 * The closed disclosure holding an earlier project's thread. The thread is read only once the disclosure is first
 * opened, and stays mounted after that, so that a message being typed survives closing it.
 */
export function PreviousProjectConversation({ projectId }: { projectId: number }) {
  const [opened, setOpened] = useState(false);
  return (
    <details className="mt-6" onToggle={(event) => event.currentTarget.open && setOpened(true)}>
      <summary className="cursor-pointer font-medium">Previous Project Conversation</summary>
      {opened ? <ChatThread projectId={projectId} title="Previous Project Chat" /> : null}
    </details>
  );
}
