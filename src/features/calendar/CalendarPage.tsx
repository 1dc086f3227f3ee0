import { PageFrame } from "@/components/PageFrame";
import { useCurrentUser } from "@/lib/currentUser";
import { CalendarPageContent } from "./page/CalendarPageContent";

export { CalendarPageContent };

/** The calendar page: one page state per signed-in account. */
export function CalendarPage() {
  const user = useCurrentUser();
  if (user.isPending) {
    return (
      <PageFrame>
        <p role="status" className="text-sm text-graphite">
          Loading Calendar…
        </p>
      </PageFrame>
    );
  }
  if (user.isError || !user.data) {
    return (
      <PageFrame>
        <p role="alert" className="text-sm text-danger">
          Unable to load Calendar. Please refresh.
        </p>
      </PageFrame>
    );
  }
  return <CalendarPageContent key={user.data.email} account={user.data.email} />;
}
