// Field reports as a crew member and an administrator would use them: open a
// due report from Forms, answer it, attach a 12-megapixel photo made here, see
// it in the gallery, submit and follow the link to the project's reports; a
// lost upload answer retried stores one photo (without the camera's location);
// a failed save keeps every entry and leaving asks first.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, injectFault, receivedRequests, apiGet as api } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";
import { blockJpeg, jpegFrameSize } from "../../local-service/src/shared/jpeg.mjs";

const FOREMAN = { email: "frankie.foreman@velmora.test", password: DEMO_OWNER.password };
const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };
// 4000 × 3000: twelve megapixels, a colour gradient so the encoder has something to do.
const BIG_PHOTO = {
  name: "site-12mp.jpg",
  mimeType: "image/jpeg",
  buffer: blockJpeg(4000, 3000, (x, y) => [(x * 7) % 256, (y * 5) % 256, (x + y) % 256]),
};
// A camera's photo carries where it was taken in its Exif block; what is uploaded must not.
const EXIF = Buffer.from("Exif\0\0GPSLatitude 39.7392 N GPSLongitude 104.9903 W", "latin1");
const withExif = (jpeg) =>
  Buffer.concat([
    jpeg.subarray(0, 2),
    Buffer.from([0xff, 0xe1, (EXIF.length + 2) >> 8, (EXIF.length + 2) & 0xff]),
    EXIF,
    jpeg.subarray(2),
  ]);
const SMALL_PHOTO = {
  name: "ridge.jpg",
  mimeType: "image/jpeg",
  buffer: withExif(blockJpeg(800, 600, (x, y) => [x * 2, 120, y * 3])),
};

describe("field reports in a browser", () => {
  const browser = usePage({ apiSignIn: FOREMAN });
  let page;
  let token;
  beforeEach(() => ({ page, apiToken: token } = browser));

  const open = (path, account = FOREMAN) => browser.open(path, account);

  const pending = async () =>
    await (await api("/field-forms/reports?business_id=2&status=pending&limit=1000&offset=0", token)).json();
  const dailyReports = async () => (await pending()).filter((report) => report.definition.title === "End-of-day report");
  const confirmDialog = () => page.getByRole("dialog");

  async function openDailyReport() {
    await open("/app/forms");
    await page.getByRole("heading", { name: "Forms", level: 1 }).waitFor();
    const [first] = await dailyReports();
    await page.getByRole("button", { name: new RegExp(`^End-Of-Day Report\\s*${first.definition.project_name}`) }).click();
    await page.getByRole("heading", { name: "End-Of-Day Report", level: 2 }).waitFor();
    return first;
  }

  it("opens a due report, answers it, attaches a 12-megapixel photo, submits and follows the link to the project's reports", async () => {
    const [first, second] = await dailyReports();
    await open("/app/forms");
    await page.getByRole("heading", { name: "Forms", level: 1 }).waitFor();
    await page.getByRole("button", { name: /^Storm Damage Check/ }).waitFor();
    await openDailyReport();
    await page.getByText(`Project: ${first.definition.project_name} · Report Date: ${first.due_date}`).waitFor();
    const required = page.getByRole("combobox", { name: "Required Form" });
    assert.deepEqual(
      await required.locator("option").allTextContents(),
      [first, second].map((report) => `${report.due_date} · ${report.definition.project_name}`),
    );

    const submit = page.getByRole("button", { name: "Submit Report" });
    assert.ok(await submit.isDisabled(), "no photo yet");
    await page.getByLabel("Work completed today").fill("Set trusses <b>north</b>\nSheathed half the roof");
    for (const label of [
      "Crew and subcontractors on site",
      "Materials used or needed",
      "Delays, safety concerns or decisions needed",
      "Plan for the next workday",
    ]) {
      await page.getByLabel(label).fill(`${label}: noted`);
    }
    await page.getByText("Unsaved entries. Save your draft before leaving this report.").waitFor();
    await page.getByText("Photo Details").click();
    await page.getByLabel("Photo Caption (Optional)").fill("Trusses <set>");
    await page.getByLabel("Choose Photo").setInputFiles(BIG_PHOTO);
    await page.getByText("Photo attached to this report.").waitFor({ timeout: 30_000 });
    const card = page.getByRole("region", { name: "Report Photos" }).getByRole("img", { name: "Trusses <set>" });
    await card.waitFor();
    await eventually(
      () => card.evaluate((image) => image.naturalWidth),
      (width) => width === 1920,
      { message: "the gallery shows the stored photo" },
    );

    const [upload] = await receivedRequests(`/field-forms/reports/${first.id}/photos`);
    assert.match(upload.body.request_key, /^[0-9a-f-]{36}$/);
    const photos = await (
      await api(`/field-forms/projects/${first.project_id}/photos?offset=0&report_id=${first.id}`, token)
    ).json();
    const stored = Buffer.from(await (await api(`/field-forms/photos/${photos[0].id}/download`, token)).arrayBuffer());
    assert.deepEqual(
      jpegFrameSize(stored),
      { width: 1920, height: 1440 },
      "scaled to 1920 on the longer side, re-encoded as JPEG",
    );

    await submit.click();
    await confirmDialog().getByText("Submit this report? Submitted reports cannot be edited.").waitFor();
    await confirmDialog().getByRole("button", { name: "Submit Report" }).click();
    await page.getByRole("status").getByText("Form submitted.").waitFor();
    const saved = (await receivedRequests(`/field-forms/reports/${first.id}`)).at(-1).body;
    assert.deepEqual(Object.keys(saved), ["version", "answers", "submit"]);
    assert.equal(saved.submit, true);

    await page.getByRole("link", { name: "View In Project Reports" }).click();
    await page.waitForURL((url) => url.pathname === "/app/projects" && url.search === `?projectId=${first.project_id}&reports=1`);
    const reports = page.getByRole("region", { name: "Reports" });
    await reports
      .getByRole("button", { name: /^End-Of-Day Report/ })
      .first()
      .click();
    await reports.getByLabel("Work completed today").waitFor();
    assert.equal(
      await reports.getByLabel("Work completed today").inputValue(),
      "Set trusses <b>north</b>\nSheathed half the roof",
    );
    assert.ok(await reports.getByLabel("Work completed today").isDisabled(), "submitted reports are read-only");
    assert.equal(await reports.getByRole("button", { name: "Save Draft" }).count(), 0);
    await reports.getByText(/^Submitted By Frankie Foreman · /).waitFor();
  });

  it("retries a photo whose first upload reached the service and stores it once", async () => {
    const report = await openDailyReport();
    const path = `/field-forms/reports/${report.id}/photos`;
    await injectFault({ path, method: "POST", mode: "drop" });
    await page.getByLabel("Choose Photo").setInputFiles(SMALL_PHOTO);
    await page
      .getByRole("alert")
      .getByText(
        "Unable to connect to VELMORA. Check your connection and try again. Your photo is still here. Retry when connected.",
      )
      .waitFor();
    await page.getByText("Photo not attached: ridge.jpg").waitFor();
    await page.getByRole("button", { name: "Retry Photo" }).click();
    await page.getByText("Photo attached to this report.").waitFor();

    const uploads = await receivedRequests(path);
    assert.equal(uploads.length, 2);
    assert.equal(uploads[0].body.request_key, uploads[1].body.request_key, "one key through the retry");
    assert.equal(uploads[0].body.file_url, uploads[1].body.file_url, "the prepared photo is reused");
    const photos = await (
      await api(`/field-forms/projects/${report.project_id}/photos?offset=0&report_id=${report.id}`, token)
    ).json();
    assert.equal(photos.length, 1);
    // The gallery is read again after the upload; it shows the one stored photo once that answer is in.
    const gallery = page.getByRole("region", { name: "Report Photos" }).getByRole("img");
    await eventually(
      () => gallery.count(),
      (count) => count === 1,
      { message: "one photo in the gallery" },
    );
    const stored = Buffer.from(await (await api(`/field-forms/photos/${photos[0].id}/download`, token)).arrayBuffer());
    assert.ok(
      SMALL_PHOTO.buffer.includes("GPSLatitude") && !stored.includes("GPSLatitude"),
      "the re-encoded photo leaves the location behind",
    );
  });

  it("keeps every entry after a failed save and asks before leaving", async () => {
    const report = await openDailyReport();
    await injectFault({
      path: `/field-forms/reports/${report.id}`,
      method: "PUT",
      mode: "respond",
      status: 409,
      body: { detail: "This report was saved elsewhere since you opened it." },
    });
    await page.getByLabel("Work completed today").fill("Poured the footings");
    await page.getByLabel("Crew and subcontractors on site").fill("Three of us");
    await page.getByRole("button", { name: "Save Draft" }).click();
    await page
      .getByRole("alert")
      .getByText("This report was saved elsewhere since you opened it. Your entries are still here. Retry before leaving.")
      .waitFor();
    assert.equal(await page.getByLabel("Work completed today").inputValue(), "Poured the footings");
    assert.equal(await page.getByLabel("Crew and subcontractors on site").inputValue(), "Three of us");

    await page.getByRole("navigation").getByRole("link", { name: "Projects" }).first().click();
    const guard = page.getByRole("alertdialog", { name: "Unsaved Work" });
    await guard.waitFor();
    await guard.getByRole("button", { name: "Keep Editing" }).click();
    assert.equal(new URL(page.url()).pathname, "/app/forms");
    await page.getByRole("button", { name: "Back To Forms" }).click();
    await confirmDialog().getByText("Return to reports? Save any draft entries first.").waitFor();
    await confirmDialog().getByRole("button", { name: "Cancel" }).click();
    assert.equal(await page.getByLabel("Work completed today").inputValue(), "Poured the footings");

    await page.getByRole("button", { name: "Save Draft" }).click();
    await page.getByRole("status").getByText("Draft saved.").waitFor();
    const saved = await (await pending()).find((entry) => entry.id === report.id);
    assert.equal(saved.answers.work_completed, "Poured the footings");
  });

  it("shows an administrator every assignment with its employee and sends old photo links to the projects page", async () => {
    await open("/app/forms?businessId=2", ADMIN);
    await page
      .getByRole("button", { name: /^End-Of-Day Report · Frankie Foreman/ })
      .first()
      .waitFor();
    await page
      .getByRole("button", { name: /^Site Safety Walk · Frankie Foreman/ })
      .first()
      .click();
    await page.getByRole("heading", { name: "Site Safety Walk", level: 2 }).waitFor();
    assert.equal(await page.getByLabel("PPE worn by everyone on site").isChecked(), false);
    await page.getByRole("button", { name: "Back To Forms" }).click();
    await confirmDialog().getByRole("button", { name: "Return" }).click();

    const projectId = (await pending())[0].project_id;
    await page.goto(`/app/forms?tab=photos&projectId=${projectId}`);
    await page.waitForURL(
      (url) =>
        url.pathname === "/app/projects" && url.search.startsWith(`?projectId=${projectId}`) && url.search.includes("photos=1"),
    );
  });
});
