import { dateFormatter } from "@/lib/dateFormatter";
import { useClockedInEmployees, type ClockedInEmployee } from "../api/overviewApi";
import { joinSubtitle, type WidgetRow } from "../lib/summaryWidgets";
import { FetchedWidgetList } from "./FetchedWidgetList";

const TEXTS = {
  failed: "Clocked-in employees could not load.",
  loading: "Loading employees…",
  empty: "No employees are clocked in.",
};

const CLOCK_IN_FORMAT: Intl.DateTimeFormatOptions = {
  year: "numeric",
  month: "short",
  day: "numeric",
  hour: "numeric",
  minute: "2-digit",
  timeZoneName: "short",
};

/** The clock-in instant in the shift's own zone; the device's zone when the service sends an unknown one. */
export function clockInText(instant: string, zone: string, locale?: string): string {
  const date = new Date(instant);
  try {
    return dateFormatter(locale, { ...CLOCK_IN_FORMAT, timeZone: zone }).format(date);
  } catch {
    return dateFormatter(locale, CLOCK_IN_FORMAT).format(date);
  }
}

export function clockedInRows(employees: readonly ClockedInEmployee[], locale?: string): WidgetRow[] {
  return employees.map((employee, index) => ({
    key: `${employee.id}:${index}`,
    title: employee.employee_name,
    subtitle: joinSubtitle(`Clocked in ${clockInText(employee.clock_in_at, employee.timezone, locale)}`, employee.project_name),
    to: "/app/timesheets",
  }));
}

/** Who is on the clock now, read again every 30 seconds. */
export function ClockedInEmployeesWidget() {
  const employees = useClockedInEmployees();
  return <FetchedWidgetList query={employees} rowsOf={clockedInRows} texts={TEXTS} />;
}
