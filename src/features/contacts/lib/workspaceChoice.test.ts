// @vitest-environment node
import { choosePersonalWorkspace, isPersonalWorkspaceChosen, toggleBusiness } from "./workspaceChoice";

const withPersonal = [
  { id: 1, is_personal: true },
  { id: 2, is_personal: false },
  { id: 3, is_personal: false },
];
const withoutPersonal = withPersonal.filter((business) => !business.is_personal);

describe("workspace choice", () => {
  it.each([
    // businesses, chosen before, pressed business, chosen after
    [withPersonal, [1], 2, [2]],
    [withPersonal, [], 2, [2]],
    [withPersonal, [2], 3, [2, 3]],
    [withPersonal, [3, 2], 3, [2]],
    [withPersonal, [2], 2, []],
    [withPersonal, [1, 3], 3, []],
    [withoutPersonal, [2], 3, [2, 3]],
    [withoutPersonal, [2], 2, []],
  ])("in %j, %j and pressing %i gives %j", (businesses, before, pressed, after) => {
    expect(toggleBusiness(before, pressed, businesses)).toEqual(after);
  });

  it("chooses the personal workspace as the personal business, or as nothing", () => {
    expect(choosePersonalWorkspace(withPersonal)).toEqual([1]);
    expect(choosePersonalWorkspace(withoutPersonal)).toEqual([]);
  });

  it.each([
    [withPersonal, [], true],
    [withPersonal, [1], true],
    [withPersonal, [2], false],
    [withPersonal, [2, 1], true],
    [withoutPersonal, [], true],
    [withoutPersonal, [2], false],
  ])("in %j the personal button for %j is pressed: %s", (businesses, chosen, pressed) => {
    expect(isPersonalWorkspaceChosen(chosen, businesses)).toBe(pressed);
  });
});
