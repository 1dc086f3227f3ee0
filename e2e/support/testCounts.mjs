// A node:test reporter that writes one JSON line of counts for the run:
// tests passed, failed, skipped and todo. A skipped suite counts as one
// skipped test (its tests never start); a file that fails outside any test
// counts as one failure.
export default async function* testCounts(source) {
  const counts = { passed: 0, failed: 0, skipped: 0, todo: 0 };
  for await (const event of source) {
    if (event.type !== "test:pass" && event.type !== "test:fail") continue;
    const { details, skip, todo } = event.data;
    const suite = details?.type === "suite";
    if (skip) counts.skipped += 1;
    else if (todo) counts.todo += 1;
    else if (suite) continue;
    else if (event.type === "test:pass") counts.passed += 1;
    else counts.failed += 1;
  }
  yield `${JSON.stringify(counts)}\n`;
}
