import { ConsoleSectionHeading } from "./ConsoleSectionHeading";

export function ConsoleImprovements() {
  return (
    <ConsoleSectionHeading title="Improvements Inbox">Review customer suggestions and track their progress.</ConsoleSectionHeading>
  );
}
