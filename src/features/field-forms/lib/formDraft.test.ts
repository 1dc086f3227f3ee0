// @vitest-environment node
import type { FormField, FormTemplate } from "../api/fieldFormsApi";
import {
  EMPTY_FORM,
  MAX_FORM_FIELDS,
  canSaveForm,
  draftOf,
  effectiveDays,
  endOfDayDraft,
  formSave,
  isDirty,
  moveField,
  newField,
  newFieldId,
  splitChoices,
  toggleDay,
} from "./formDraft";

const field = (id: string, label: string, extra: Partial<FormField> = {}): FormField => ({
  id,
  label,
  type: "text",
  required: true,
  options: [],
  ...extra,
});
const template = (id: number, extra: Partial<FormTemplate> = {}): FormTemplate => ({
  id,
  title: "Site walk",
  fields: [field("a", " Gate locked? ", { required: false })],
  require_photos: false,
  required_days: [1, 3],
  version: 4,
  ...extra,
});

describe("the days a form repeats on", () => {
  const COMPANY = [1, 2, 3, 4, 5];

  it("follows the company until the form has its own list, which a tick makes", () => {
    const days = effectiveDays(null, COMPANY);
    expect(days).toEqual(COMPANY);
    expect(toggleDay(days, 3, false)).toEqual([1, 2, 4, 5]);
    expect(effectiveDays([], COMPANY)).toEqual([]);
  });

  it.each([
    [[1, 5], 3, true, [1, 3, 5]],
    [[1, 5], 0, true, [0, 1, 5]],
    [[1, 5], 6, true, [1, 5, 6]],
    [[1, 5], 5, false, [1]],
    [[1], 1, false, []],
    [[1, 3], 3, true, [1, 3]],
  ])("toggles %o with day %i ticked %s into %o", (days, day, ticked, result) => {
    expect(toggleDay(days, day, ticked)).toEqual(result);
  });
});

describe("the working copy", () => {
  it("counts as changed only when a part differs from where it started", () => {
    const start = draftOf(template(5));
    expect(isDirty(draftOf(template(5)), start)).toBe(false);
    expect(isDirty({ ...start, title: "Site walk " }, start)).toBe(true);
    expect(isDirty({ ...start, required_days: null }, start)).toBe(true);
    expect(
      isDirty(
        { ...start, fields: moveField([...start.fields, field("b", "B")], 0, 1) },
        { ...start, fields: [...start.fields, field("b", "B")] },
      ),
    ).toBe(true);
    expect(isDirty(draftOf(null), EMPTY_FORM)).toBe(false);
    expect(isDirty(endOfDayDraft(), EMPTY_FORM)).toBe(true);
  });

  it("starts from a deep copy, so editing never touches the template or the end-of-day form", () => {
    const stored = template(5);
    const copy = draftOf(stored);
    copy.fields[0].label = "Changed";
    expect(stored.fields[0].label).toBe(" Gate locked? ");
    const endOfDay = endOfDayDraft();
    endOfDay.fields[0].label = "Changed";
    expect(endOfDayDraft().fields.map((entry) => entry.id)).toEqual([
      "work_completed",
      "crew",
      "materials",
      "issues",
      "tomorrow",
    ]);
    expect(endOfDayDraft()).toMatchObject({ title: "End-of-day report", require_photos: true, required_days: null });
  });

  it.each([
    ["a complete form", {}, [1], true],
    ["no days", {}, [], false],
    ["a blank title", { title: "   " }, [1], false],
    ["no field", { fields: [] }, [1], false],
    ["a blank label", { fields: [field("a", "A"), field("b", " \t")] }, [1], false],
  ])("may be saved with %s: %s", (_case, change, days, allowed) => {
    expect(canSaveForm({ ...draftOf(template(5)), ...change }, days, false)).toBe(allowed);
  });

  it("may not be saved while saving", () => {
    expect(canSaveForm(draftOf(template(5)), [1], true)).toBe(false);
  });

  it("gives new fields their own id of 32 hexadecimal digits", () => {
    const ids = new Set(Array.from({ length: MAX_FORM_FIELDS }, () => newFieldId()));
    expect(ids.size).toBe(MAX_FORM_FIELDS);
    for (const id of ids) expect(id).toMatch(/^f_[0-9a-f]{32}$/);
    expect(newField()).toMatchObject({ label: "", type: "textarea", required: true, options: [] });
  });

  it.each([
    ["Yes\nNo", ["Yes", "No"]],
    ["Yes\nNo\n", ["Yes", "No", ""]],
    ["Yes\n\nNo", ["Yes", "", "No"]],
    ["", [""]],
    ["Yes\r\nNo", ["Yes", "No"]],
  ])("splits the choices %j into one option per line", (text, options) => {
    expect(splitChoices(text)).toEqual(options);
  });

  it("moves a field up or down by one and never past the ends", () => {
    const fields = [field("a", "A"), field("b", "B"), field("c", "C")];
    const ids = (list: FormField[]) => list.map((entry) => entry.id).join("");
    expect(ids(moveField(fields, 0, 1))).toBe("bac");
    expect(ids(moveField(fields, 2, -1))).toBe("acb");
    expect(ids(moveField(fields, 0, -1))).toBe("abc");
    expect(ids(moveField(fields, 2, 1))).toBe("abc");
  });
});

describe("what a save sends", () => {
  const draft = {
    ...draftOf(template(5)),
    title: "  Site walk  ",
    fields: [field("a", " Gate? ", { required: false, type: "select", options: ["Yes ", ""] })],
  };
  const sentFields = [{ id: "a", label: " Gate? ", type: "select", required: true, options: ["Yes ", ""] }];

  it("creates a new form without a version", () => {
    expect(formSave(draft, null)).toEqual({
      method: "POST",
      body: { title: "Site walk", fields: sentFields, require_photos: true, required_days: [1, 3] },
    });
  });

  it("updates a stored form with its version", () => {
    expect(formSave({ ...draft, required_days: null }, template(5))).toEqual({
      method: "PUT",
      templateId: 5,
      body: { title: "Site walk", fields: sentFields, require_photos: true, required_days: null, version: 4 },
    });
  });

  it("stores the offered form as a new copy with its version and source 0", () => {
    expect(formSave(draft, template(0, { version: 1 }))).toEqual({
      method: "POST",
      body: {
        title: "Site walk",
        fields: sentFields,
        require_photos: true,
        required_days: [1, 3],
        version: 1,
        source_template_id: 0,
      },
    });
  });
});
