import { useCurrentUser } from "@/lib/currentUser";
import { CalendarPageContent } from "./page/CalendarPageContent";

export { CalendarPageContent };

/** The calendar page: one page state per signed-in account. */
export function CalendarPage() {
  const user = useCurrentUser();
  if (user.isPending) {
    return (
      <p role="status" className="p-6 text-sm text-graphite">
        Loading Calendar…
      </p>
    );
  }
  if (user.isError || !user.data) {
    return (
      <p role="alert" className="p-6 text-sm text-danger">
        Unable to load Calendar. Please refresh.
      </p>
    );
  }
  return <CalendarPageContent key={user.data.email} account={user.data.email} />;
}
