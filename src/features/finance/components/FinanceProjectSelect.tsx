import { useQuery } from "@tanstack/react-query";
import { Field, formSelectClass } from "@/components/form";
import { apiRequest } from "@/lib/api";
import { financeKeys } from "../api/financeApi";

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

/** "Project (optional)": the business's projects in the service's order. */
export function FinanceProjectSelect({ businessId, value, onChange }: FinanceProjectSelectProps) {
  const projects = useQuery({
    queryKey: financeKeys.projects(businessId),
    queryFn: () => apiRequest<ProjectChoice[]>(`/field-notes/projects?business_id=${businessId}`),
  });
  const choices = (projects.data ?? []).filter((project) => project.business_id === businessId);
  return (
    <Field label="Project (optional)">
      <select
        className={formSelectClass}
        value={value ?? ""}
        onChange={(event) => onChange(event.target.value ? Number(event.target.value) : null)}
      >
        <option value="">No project</option>
        {choices.map((project) => (
          <option key={project.id} value={project.id}>
            {project.name}
          </option>
        ))}
      </select>
    </Field>
  );
}
