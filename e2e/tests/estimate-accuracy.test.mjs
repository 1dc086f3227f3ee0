// The labor accuracy page on the seeded history, as an owner reads it: the
// cards, the project table sorted by another column and back, a project chosen
// for the detail and its similar projects; a crew member without the area is
// kept out.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_MEMBER } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

describe("labor accuracy page in a browser", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  const open = (account) => browser.open("/app/estimate-accuracy", account);

  const panel = (name) => page.getByRole("region", { name, exact: true });
  const projectNames = () => panel("Project Accuracy").locator("tbody tr td:first-child button").allTextContents();
  const accuracies = async () =>
    (await panel("Project Accuracy").locator("tbody tr td:nth-child(5)").allTextContents()).map((text) =>
      Number.parseInt(text, 10),
    );
  const detailName = () => panel("Project Detail").getByRole("heading", { level: 3 }).textContent();

  it("reads the cards, sorts the project table and inspects a chosen project", async () => {
    await open();
    await page.getByRole("heading", { name: "Estimating Performance", level: 1 }).waitFor();
    await page.getByRole("navigation", { name: "Main Menu" }).getByRole("link", { name: "Labor Accuracy" }).waitFor();
    const overall = page.getByRole("region", { name: "Overall Accuracy" });
    assert.match(await overall.textContent(), /\d+%Average task accuracy \d+%/);
    const completedProjects = Number(
      await page.getByRole("region", { name: "Completed Projects" }).locator("p").nth(1).textContent(),
    );
    assert.ok(completedProjects > 30, `${completedProjects} completed projects`);
    assert.match(await page.getByRole("region", { name: "Difference", exact: true }).textContent(), /[+-]?\d+(\.\d)? hrs/);

    const worstFirst = await accuracies();
    assert.equal(worstFirst.length, completedProjects);
    assert.deepEqual(
      worstFirst,
      [...worstFirst].sort((a, b) => a - b),
      "worst accuracy first",
    );
    const leastAccurate = (await projectNames())[0];
    assert.equal(await detailName(), leastAccurate, "the least accurate project is shown first");

    const sortBy = (label) => panel("Project Accuracy").getByRole("button", { name: label, exact: true }).click();
    await sortBy("Project");
    const collator = new Intl.Collator("en-US");
    await eventually(projectNames, (names) => names.join("|") === [...names].sort((a, b) => collator.compare(b, a)).join("|"), {
      message: "names descending",
    });
    await sortBy("Project");
    await eventually(projectNames, (names) => names.join("|") === [...names].sort(collator.compare).join("|"), {
      message: "names ascending",
    });
    assert.equal(await detailName(), leastAccurate, "sorting keeps the project shown");

    await sortBy("Accuracy");
    await eventually(accuracies, (values) => values.join() === [...values].sort((a, b) => a - b).join(), {
      message: "accuracy ascending again",
    });

    await panel("Project Accuracy").getByRole("button", { name: "Birch Street Porch" }).first().click();
    await eventually(detailName, (name) => name === "Birch Street Porch", { message: "the chosen project in the detail" });
    const taskTitles = await panel("Project Detail").locator("li > p").allTextContents();
    assert.deepEqual(taskTitles, [...taskTitles].sort(collator.compare), "tasks in title order");
    await panel("Similar Projects")
      .getByText(/^Matching tasks: /)
      .first()
      .waitFor();
    await panel("Task Accuracy")
      .getByRole("cell", { name: "Frame walls", exact: true })
      .or(panel("Task Accuracy").getByRole("cell", { name: "frame  walls", exact: true }))
      .first()
      .waitFor();
    assert.equal(await panel("Historical Trends").locator("tbody tr").count(), 10);
    assert.equal(await panel("Historical Trends").getByRole("note").count(), 0);
  });

  it("keeps a crew member without the intelligence area out", async () => {
    await open(DEMO_MEMBER);
    await page.getByText("Your Owner has not granted access to this area.").waitFor();
    assert.equal(await page.getByRole("heading", { name: "Estimating Performance" }).count(), 0);
  });
});
