import { useMemo } from "react";
import { useQuery } from "@tanstack/react-query";
import { WindowedSelectField } from "@/components/form";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import { apiRequest } from "@/lib/api";
import { financeKeys } from "@/features/finance/api/financeApi";

interface ProjectChoice {
  id: number;
  name: string;
  business_id: number | null;
}

interface FinanceProjectSelectProps {
  businessId: number;
  value: number | null;
  onChange: (projectId: number | null) => void;
}

function projectSections(projects: readonly ProjectChoice[], businessId: number): WindowedSelectSection[] {
  const choices = projects.filter((project) => project.business_id === businessId);
  return [
    {
      key: "projects",
      label: null,
      options: [
        { value: "", label: "No project" },
        ...choices.map((project) => ({ value: String(project.id), label: project.name })),
      ],
    },
  ];
}

/**
 * "Project (optional)": the business's projects in the service's order. A grown business has
 * thousands, so the list draws only the options in view. Like the select it replaced, its button
 * is disabled with the editor's fieldset.
 */
export function FinanceProjectSelect({ businessId, value, onChange }: FinanceProjectSelectProps) {
  const projects = useQuery({
    queryKey: financeKeys.projects(businessId),
    queryFn: () => apiRequest<ProjectChoice[]>(`/field-notes/projects?business_id=${businessId}`),
  });
  const sections = useMemo(() => projectSections(projects.data ?? [], businessId), [projects.data, businessId]);
  return (
    <WindowedSelectField
      label="Project (optional)"
      value={value === null ? "" : String(value)}
      sections={sections}
      onChange={(chosen) => onChange(chosen ? Number(chosen) : null)}
    />
  );
}
