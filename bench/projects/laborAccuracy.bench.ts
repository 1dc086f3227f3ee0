// Labor accuracy figures over 20,000 project items (target ≤ 100 ms), beside
// the seeded size of one customer (about 900 items) as the yardstick.
//
//   npx vitest bench --run --root . bench/projects/laborAccuracy.bench.ts
import { bench, describe } from "vitest";
import { buildLaborAccuracy, type AccuracyItem } from "../../src/features/estimate-accuracy/lib/laborAccuracy";

const TITLES = [
  "Demolition",
  "Frame walls",
  "Rough plumbing",
  "Hang drywall",
  "Prime and paint",
  "Install flooring",
  "Final inspection",
  "Punch list walk",
];
const CATEGORIES = ["project_tasks", "project_tasks", "project_tasks", "project_tasks", "materials", "timeline"];

function workload(projects: number, items: number) {
  const list: AccuracyItem[] = [];
  for (let index = 0; index < items; index += 1) {
    const estimate = (index % 16) + 1;
    list.push({
      id: index + 1,
      title: `${index % 5 === 0 ? TITLES[index % TITLES.length].toUpperCase() : TITLES[index % TITLES.length]}${index % 3 === 0 ? "  " : ""}`,
      category: CATEGORIES[index % CATEGORIES.length],
      is_completed: index % 3 !== 2,
      estimated_hours: index % 11 === 0 ? null : index % 4 === 0 ? estimate.toFixed(2) : estimate,
      actual_hours: index % 7 === 0 ? null : estimate * (0.6 + (index % 9) / 10),
      updated_at: new Date(Date.UTC(2026, 0, 1) + index * 3_600_000).toISOString(),
      project_id: index % 50 === 0 ? null : (index % projects) + 1,
      project_name: `Project ${index % projects}`,
      business_id: (index % 5) + 1,
    });
  }
  return {
    items: list,
    projects: Array.from({ length: projects }, (_, index) => ({ id: index + 1, name: `Project ${index}` })),
    businesses: Array.from({ length: 5 }, (_, index) => ({ id: index + 1, name: `Business ${index}`, color: "#2f6f9f" })),
  };
}

describe("buildLaborAccuracy", () => {
  const seeded = workload(40, 900);
  const large = workload(500, 20_000);
  bench("seeded customer: 40 projects, 900 items", () => {
    buildLaborAccuracy({ ...seeded, selectedProjectKey: null });
  });
  bench("500 projects, 20,000 items", () => {
    buildLaborAccuracy({ ...large, selectedProjectKey: null });
  });
});
