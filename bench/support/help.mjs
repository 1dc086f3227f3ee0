// `--help` on a benchmark's command line prints the comment at the top of the
// script that was run (what it measures, its yardstick and how to run it)
// instead of running it. The harness imports this first.
import { readFileSync } from "node:fs";

if (process.argv.includes("--help") && process.argv[1]) {
  const heading = [];
  for (const line of readFileSync(process.argv[1], "utf8").split("\n")) {
    if (!line.startsWith("//")) break;
    heading.push(line.replace(/^\/\/ ?/, ""));
  }
  console.log(heading.join("\n"));
  process.exit(0);
}
