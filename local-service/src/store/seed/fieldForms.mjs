// Field forms of the demo and Harborline customers: stored and offered forms,
// employees with the forms area and schedules on several projects, weeks of
// submitted daily reports with small generated photos, due reports (two of one
// assignment among them), a schedule that has not started, a report whose
// schedule is gone and reports of a completed project.
import { BUSINESSES } from "./businesses.mjs";
import { overridesOf, setOverrides } from "../../userPermissions.mjs";
import { PROJECTS } from "./projects.mjs";
import {
  FIELD_REPORTS,
  FORM_SCHEDULES,
  FORM_TEMPLATES,
  OFFERED_FORM,
  REPORT_PHOTOS,
  bringSchedulesUpToDate,
  newPendingReport,
} from "./formSchedules.mjs";
import { addDays, dateInZone, resolveZone, zonedInstant } from "../../shared/dates.mjs";
import { blockJpeg } from "../../shared/jpeg.mjs";

const FORMS_MEMBERS = ["frankie.foreman@velmora.test", "crew1@harborline.test"];

const SAFETY_WALK_FIELDS = [
  { id: "f_5a1c0e3b9d7f4a2e8b6c1d0e9f8a7b6c", label: "Area inspected", type: "text", required: true, options: [] },
  {
    id: "f_6b2d1f4c0e8a5b3f9c7d2e1f0a9b8c7d",
    label: "PPE worn by everyone on site",
    type: "checkbox",
    required: true,
    options: [],
  },
  {
    id: "f_7c3e2a5d1f9b6c4a0d8e3f2a1b0c9d8e",
    label: "Weather",
    type: "select",
    required: true,
    options: ["Clear", "Rain", "Snow", "Wind"],
  },
  { id: "f_8d4f3b6e2a0c7d5b1e9f4a3b2c1d0e9f", label: "Crew size", type: "number", required: true, options: [] },
  { id: "f_9e5a4c7f3b1d8e6c2f0a5b4c3d2e1f0a", label: "Next inspection date", type: "date", required: true, options: [] },
];

const ANSWERS = [
  {
    work_completed: "Tore off the north slope.\nDried in with synthetic underlayment.",
    crew: "Frankie, two roofers; gutter sub on site after lunch",
    materials: "Used 14 rolls of underlayment. Need two more boxes of cap nails.",
    issues: "Soft decking near the chimney – owner approved replacement.",
    tomorrow: "Shingle the north slope and flash the chimney.",
  },
  {
    work_completed: "Replaced three sheets of decking and started shingles.",
    crew: "Full crew of four",
    materials: "Decking sheets from the yard; ridge vent still on order.",
    issues: "Wind gusts paused work for an hour.",
    tomorrow: "Finish the field shingles.",
  },
];

const CAPTIONS = [
  "North slope before tear-off",
  "",
  "Underlayment dried in",
  "Chimney flashing <detail>",
  "Ridge line at end of day",
];

// Every reset seeds the same photos: each is drawn once per process, and each
// reset stores a copy of its own.
const drawnPhotos = new Map();

/** A small picture of its own for each photo: a two-colour gradient of blocks. */
export function seedPhotoBytes(number) {
  if (!drawnPhotos.has(number)) drawnPhotos.set(number, drawPhoto(number));
  return Buffer.from(drawnPhotos.get(number));
}

function drawPhoto(number) {
  const hue = (number * 47) % 360;
  const [r, g, b] = [
    Math.round(128 + 100 * Math.cos((hue * Math.PI) / 180)),
    140,
    Math.round(128 + 100 * Math.sin((hue * Math.PI) / 180)),
  ];
  return blockJpeg(160, 120, (x, y) => [Math.min(255, r + x * 4), Math.max(0, g - y * 6), Math.min(255, b + (x + y) * 3)]);
}

/** Half past the hour on the date, in UTC. */
function instantOn(date, hour) {
  return new Date(zonedInstant(date, `${String(hour).padStart(2, "0")}:30`, "UTC")).toISOString();
}

function submit(store, report, answers, submitter, photoCount) {
  const submittedAt = instantOn(report.due_date, 23);
  Object.assign(report, {
    status: "submitted",
    answers,
    version: 3,
    submitted_at: submittedAt,
    submitter_name: submitter.full_name,
  });
  for (let index = 0; index < photoCount; index += 1) {
    const number = store.table(REPORT_PHOTOS).size + 1;
    const data = seedPhotoBytes(number);
    store.table(REPORT_PHOTOS).insert({
      customer_id: report.customer_id,
      project_id: report.project_id,
      report_id: report.id,
      caption: CAPTIONS[(report.id + index) % CAPTIONS.length],
      media_type: "image/jpeg",
      created_at: instantOn(report.due_date, 21 + index),
      request_key: `seed-photo-${number}`,
      data,
      width: 160,
      height: 120,
    });
  }
}

function seedCustomer(store, context, customerId, memberEmail) {
  const customer = store.customers.get(customerId);
  const member = store.findUserByEmail(memberEmail);
  setOverrides(store, member, { ...overridesOf(store, member), forms: true });
  const businesses = store
    .table(BUSINESSES)
    .where((entry) => entry.customer_id === customerId && !entry.is_personal && !entry.deleted_at);
  const [main, second] = businesses;
  const projectsOf = (business) => store.table(PROJECTS).where((project) => project.business_id === business.id);
  const open = projectsOf(main).filter((project) => !project.archived_at && project.status !== "completed");
  const completed = projectsOf(main).find((project) => project.status === "completed");
  const today = dateInZone(store.now(), resolveZone(main.timezone));

  const template = (business, fields) =>
    store.table(FORM_TEMPLATES).insert({
      customer_id: customerId,
      business_id: business.id,
      version: 1,
      deleted_at: null,
      source_template_id: null,
      require_photos: true,
      required_days: null,
      ...fields,
    });
  const endOfDay = template(main, {
    title: OFFERED_FORM.title,
    fields: structuredClone(OFFERED_FORM.fields),
    source_template_id: 0,
  });
  const safetyWalk = template(main, {
    title: "Site safety walk",
    fields: structuredClone(SAFETY_WALK_FIELDS),
    required_days: [1, 3, 5],
  });
  const walkthrough = second
    ? template(second, { title: "Daily walkthrough", fields: structuredClone(OFFERED_FORM.fields.slice(0, 3)) })
    : null;

  const schedule = (fields) =>
    store.table(FORM_SCHEDULES).insert({
      customer_id: customerId,
      assignee_id: member.id,
      required_days: null,
      generated_through: null,
      created_at: context.at(-40),
      request_key: `seed-schedule-${store.table(FORM_SCHEDULES).size + 1}`,
      ...fields,
    });
  const daily = schedule({
    business_id: main.id,
    project_id: open[0].id,
    template_id: endOfDay.id,
    starts_on: addDays(today, -35),
  });
  const walks = schedule({
    business_id: main.id,
    project_id: open[1].id,
    template_id: safetyWalk.id,
    starts_on: addDays(today, -14),
  });
  const closed = completed
    ? schedule({ business_id: main.id, project_id: completed.id, template_id: endOfDay.id, starts_on: addDays(today, -20) })
    : null;
  // Starts tomorrow: listed, with nothing due yet.
  schedule({ business_id: main.id, project_id: open[0].id, template_id: safetyWalk.id, starts_on: addDays(today, 1) });
  if (second && walkthrough) {
    const project = projectsOf(second).find((entry) => !entry.archived_at && entry.status !== "completed");
    if (project)
      schedule({
        business_id: second.id,
        project_id: project.id,
        template_id: walkthrough.id,
        starts_on: addDays(dateInZone(store.now(), resolveZone(second.timezone)), -3),
      });
  }
  bringSchedulesUpToDate(store, customer);

  const reportsOf = (entry) =>
    store
      .table(FIELD_REPORTS)
      .where((report) => report.schedule_id === entry.id)
      .sort((a, b) => (a.due_date < b.due_date ? -1 : 1));
  // Every daily report but the newest two was submitted, with one to three photos.
  reportsOf(daily)
    .slice(0, -2)
    .forEach((report, index) => submit(store, report, structuredClone(ANSWERS[index % ANSWERS.length]), member, 1 + (index % 3)));
  reportsOf(walks)
    .slice(0, -1)
    .forEach((report, index) => {
      const answers = {
        [SAFETY_WALK_FIELDS[0].id]: "Roof deck and staging",
        [SAFETY_WALK_FIELDS[1].id]: index % 2 === 0,
        [SAFETY_WALK_FIELDS[2].id]: "Clear",
        [SAFETY_WALK_FIELDS[3].id]: "4",
        [SAFETY_WALK_FIELDS[4].id]: addDays(report.due_date, 2),
      };
      submit(store, report, answers, member, 1);
    });
  if (closed)
    reportsOf(closed)
      .slice(0, -1)
      .forEach((report) => submit(store, report, structuredClone(ANSWERS[0]), member, 1));

  // A due report whose schedule was removed: it keeps its own copy of the form.
  const orphan = newPendingReport(
    store,
    { ...daily, id: null },
    { title: "Storm damage check", fields: structuredClone(OFFERED_FORM.fields.slice(3)) },
    addDays(today, -1),
  );
  store.table(FIELD_REPORTS).insert({ ...orphan, template_id: null, schedule_id: null });
}

export default {
  name: "field-forms",
  seed(store, context) {
    seedCustomer(store, context, 1, FORMS_MEMBERS[0]);
    seedCustomer(store, context, 2, FORMS_MEMBERS[1]);
  },
  // Due reports of `count` different forms for the customer's forms member, for the Assigned list.
  grow(store, context, { count, customerId }) {
    const schedule = store.table(FORM_SCHEDULES).where((entry) => entry.customer_id === customerId)[0];
    if (!schedule) return;
    const business = store.table(BUSINESSES).get(schedule.business_id);
    const today = dateInZone(store.now(), resolveZone(business.timezone));
    for (let index = 1; index <= count; index += 1) {
      const report = newPendingReport(
        store,
        { ...schedule, id: null },
        { title: `Benchmark form ${index}`, fields: structuredClone(OFFERED_FORM.fields) },
        addDays(today, -(index % 30)),
      );
      store.table(FIELD_REPORTS).insert({ ...report, template_id: null, schedule_id: null });
    }
  },
};
