import { ConsoleSectionHeading } from "./ConsoleSectionHeading";

export function ConsoleReviews() {
  return (
    <ConsoleSectionHeading title="Customer Reviews">
      Reviews stay private until you approve them for the website. The website section appears after the first approved review.
    </ConsoleSectionHeading>
  );
}
