// @vitest-environment node
import { canConfirmDeletion } from "./deletionRule";

const NAME = "Sandbox Builders";
const ready = { ready: true };

describe("canConfirmDeletion", () => {
  it.each([
    ["exact name, ready preview", ready, NAME, false, true],
    ["preview not arrived", undefined, NAME, false, false],
    ["preview not ready", { ready: false }, NAME, false, false],
    ["different case", ready, "sandbox builders", false, false],
    ["trailing blank", ready, `${NAME} `, false, false],
    ["leading blank", ready, ` ${NAME}`, false, false],
    ["partial name", ready, "Sandbox", false, false],
    ["nothing typed", ready, "", false, false],
    ["deletion already running", ready, NAME, true, false],
  ])("%s", (_case, preview, typedName, deleting, expected) => {
    expect(canConfirmDeletion({ preview, typedName, customerName: NAME, deleting })).toBe(expected);
  });
});
