// Drives the windowed select (a button with the combobox role over a list box
// that draws only the options in view) the way a user does: open it, scroll
// its list until the option is drawn, click it.
import assert from "node:assert/strict";

/** Opens the select named `name` within `scope` and returns its list box. */
export async function openChoice(scope, name) {
  const choice = scope.getByRole("combobox", { name, exact: true });
  if ((await choice.getAttribute("aria-expanded")) !== "true") await choice.click();
  const list = scope.getByRole("listbox", { name, exact: true });
  await list.waitFor();
  return list;
}

/** Scrolls the open `list` until the option labelled `label` is drawn, waiting up to `timeoutMs` for it to load. */
export async function findOption(list, label, { timeoutMs = 15_000 } = {}) {
  const option = list.getByRole("option", { name: label, exact: true });
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if ((await option.count()) > 0) return option;
    // Down a screenful, and round to the top at the end, until the option is drawn or time is up.
    await list.evaluate((element) => {
      const atEnd = element.scrollTop + element.clientHeight >= element.scrollHeight - 1;
      element.scrollTop = atEnd ? 0 : element.scrollTop + element.clientHeight;
    });
    if (Date.now() > deadline) throw new Error(`no option "${label}" in the list`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Chooses the option labelled `label` of the select named `name` by a click, and checks the select shows it. */
export async function chooseOption(scope, name, label) {
  const list = await openChoice(scope, name);
  await (await findOption(list, label)).click();
  await list.waitFor({ state: "detached" });
  assert.equal((await scope.getByRole("combobox", { name, exact: true }).textContent()).trim(), label);
}

/** Waits until the select named `name` lists `label`, then closes it again. */
export async function waitForOption(scope, name, label) {
  const list = await openChoice(scope, name);
  await findOption(list, label);
  await scope.getByRole("combobox", { name, exact: true }).press("Escape");
  await list.waitFor({ state: "detached" });
}
