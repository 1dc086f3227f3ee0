import type { Business } from "@/records/businesses";
import { usePersonalWorkspace } from "@/records/personalWorkspace";
import { CalendarMultiSelect } from "./CalendarMultiSelect";

/** The workspace filter: the personal workspace first, then every listed business. */
export function CalendarWorkspaceFilter({
  businesses,
  value,
  onChange,
}: {
  businesses: Business[];
  value: string[] | null;
  onChange: (value: string[] | null) => void;
}) {
  const personal = usePersonalWorkspace().workspace;
  const options = [
    { value: "personal", label: personal.name, color: personal.color },
    ...businesses.map((business) => ({ value: `business:${business.id}`, label: business.name, color: business.color })),
  ];
  return <CalendarMultiSelect label="Workspace" allLabel="All Workspaces" options={options} value={value} onChange={onChange} />;
}
