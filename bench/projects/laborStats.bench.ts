// Labor statistics of the projects page over 500 projects and 10,000 items
// (target ≤ 50 ms), beside the seeded size of one customer as the yardstick.
//
//   npx vitest bench --run --root . bench/projects/laborStats.bench.ts
import { bench, describe } from "vitest";
import { buildProjectLaborStats, type LaborTask } from "../../src/features/field-notes/lib/laborStats";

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

function workload(projects: number, items: number) {
  const list: LaborTask[] = [];
  for (let index = 0; index < items; index += 1) {
    const kind = index % 6;
    list.push({
      id: index + 1,
      project_id: (index % projects) + 1,
      title: `${TITLES[index % TITLES.length]}${index % 3 === 0 ? "  " : ""}`,
      estimated_hours: index % 7 === 0 ? null : index % 5 === 0 ? ((index % 16) + 0.5).toFixed(2) : (index % 16) + 1,
      is_completed: index % 3 === 0,
      category: kind < 4 ? "project_tasks" : "materials",
    });
  }
  return { items: list, projects: Array.from({ length: projects }, (_, index) => ({ id: index + 1 })) };
}

describe("buildProjectLaborStats", () => {
  const seeded = workload(26, 560);
  const large = workload(500, 10_000);
  bench("seeded customer: 26 projects, 560 items", () => {
    buildProjectLaborStats(seeded.items, seeded.projects, seeded.projects[0]);
  });
  bench("500 projects, 10,000 items", () => {
    buildProjectLaborStats(large.items, large.projects, large.projects[0]);
  });
});
