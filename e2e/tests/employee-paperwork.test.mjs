// An employee's personnel file as the owner keeps it: the contact saved (and
// kept on screen after a failed save), one upload of each file type with the
// refused ones keeping the dialog and its choices, a text file, a picture and
// a PDF viewed in place and a file downloaded, and a long list paged through
// with the page stepping back after its only entry is deleted.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, apiGet, injectFault } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";
import { blockJpeg } from "../../local-service/src/shared/jpeg.mjs";
import { samplePdf, samplePng } from "../../local-service/src/shared/documentFiles.mjs";
import { chooseOption } from "../support/windowedSelect.mjs";

const ELI = "usr_demo_crew2";
const CASEY = "usr_demo_crew";
/** @type {[string, { name: string, mimeType: string, buffer: Buffer }][]} */
const UPLOADS = [
  ["Application", { name: "Application.pdf", mimeType: "application/pdf", buffer: samplePdf("Application - Eli Employee", 1) }],
  ["I-9", { name: "I-9 notes.txt", mimeType: "text/plain", buffer: Buffer.from("List A: passport — checked ✓\n") }],
  ["W-9", { name: "Badge.png", mimeType: "image/png", buffer: samplePng(40, 20, (x) => [x * 6, 80, 160]) }],
  [
    "Other",
    { name: "Licence.jpg", mimeType: "image/jpeg", buffer: Buffer.from(blockJpeg(64, 48, (x, y) => [200, x * 20, y * 30])) },
  ],
];

describe("employee contact and paperwork in a browser", () => {
  const browser = usePage({ fresh: "file", signIn: DEMO_OWNER });
  let page;
  before(() => ({ page } = browser));

  const card = () => page.getByRole("article");
  const paperwork = () => card().getByRole("list", { name: "Paperwork" });
  const entry = (filename) => paperwork().getByRole("listitem", { name: filename, exact: true });
  const dialog = (name) => page.getByRole("dialog", { name });

  async function openEmployee(label, name) {
    await page.goto("/app/employees");
    await chooseOption(page, "Employee", label);
    await card().getByRole("heading", { name, level: 2 }).waitFor();
    await card().getByRole("heading", { name: "Paperwork" }).waitFor();
  }

  it("saves the contact, keeping the input after a failed save", async () => {
    await openEmployee("Eli Employee — Employee", "Eli Employee");
    const email = card().getByLabel("Contact Email");
    await email.waitFor();
    assert.equal(await email.inputValue(), "eli.employee@velmora.test", "no stored e-mail: the sign-in e-mail");
    await card().getByLabel("Phone", { exact: true }).fill(" (602) 555-0100 ");
    await card().getByLabel("Mailing Address").fill("44 Camelback Rd\nPhoenix, AZ");
    await card().getByLabel("Hire Date").fill("2025-04-14");
    await injectFault({
      path: `/employees/${ELI}/contact`,
      method: "PUT",
      mode: "respond",
      status: 503,
      body: { detail: "Records are being moved. Try again shortly." },
    });
    await card().getByRole("button", { name: "Save Contact" }).click();
    await card().getByRole("alert").getByText("Records are being moved. Try again shortly.").waitFor();
    assert.equal(await card().getByLabel("Phone", { exact: true }).inputValue(), " (602) 555-0100 ");

    await card().getByRole("button", { name: "Save Contact" }).click();
    await card().getByRole("status").getByText("Contact Saved").waitFor();
    const stored = await apiGet(`/employees/${ELI}/contact`, browser.token).then((answer) => answer.json());
    assert.deepEqual(stored, {
      contact_email: "eli.employee@velmora.test",
      phone: "(602) 555-0100",
      mailing_address: "44 Camelback Rd\nPhoenix, AZ",
      hire_date: "2025-04-14",
      emergency_contact_name: null,
      emergency_contact_phone: null,
    });
  });

  it("uploads one file of each type; a refused upload keeps the dialog and its choices", async () => {
    await openEmployee("Eli Employee — Employee", "Eli Employee");
    await card().getByText("No paperwork uploaded.").waitFor();
    await card().getByRole("button", { name: "Upload Paperwork" }).click();
    const upload = dialog("Upload Paperwork");
    await upload.getByLabel("Document Type").selectOption("W-4");
    await upload.getByLabel("File").setInputFiles({ name: "scan.gif", mimeType: "image/gif", buffer: Buffer.from("GIF89a") });
    await upload.getByRole("button", { name: "Upload" }).click();
    await upload.getByRole("alert").getByText("Choose a PDF, text, PNG or JPEG file.").waitFor();
    await upload
      .getByLabel("File")
      .setInputFiles({ name: "w4.pdf", mimeType: "application/pdf", buffer: Buffer.from("not really a PDF") });
    await upload.getByRole("button", { name: "Upload" }).click();
    await upload.getByRole("alert").getByText("File Url: The file’s contents do not match its type.").waitFor();
    assert.equal(await upload.getByLabel("Document Type").inputValue(), "W-4");
    assert.equal(await upload.getByLabel("File").evaluate((input) => input.files[0]?.name), "w4.pdf");
    await upload.getByRole("button", { name: "Cancel" }).click();
    await upload.waitFor({ state: "detached" });

    for (const [type, file] of UPLOADS) {
      await card().getByRole("button", { name: "Upload Paperwork" }).click();
      await upload.getByLabel("Document Type").selectOption(type);
      await upload.getByLabel("File").setInputFiles(file);
      await upload.getByRole("button", { name: "Upload" }).click();
      await upload.waitFor({ state: "detached" });
      await card().getByRole("status").getByText("Paperwork Uploaded").waitFor();
      await entry(file.name)
        .getByText(`${file.name} · ${Math.ceil(file.buffer.length / 1024)} KB`)
        .waitFor();
      assert.equal(await entry(file.name).getByText(type, { exact: true }).count(), 1);
    }
    const stored = await apiGet(`/employees/${ELI}/paperwork?offset=0`, browser.token).then((answer) => answer.json());
    assert.deepEqual(
      stored.map((document) => [document.filename, document.media_type]).reverse(),
      UPLOADS.map(([, file]) => [file.name, file.mimeType]),
    );
  });

  it("views a text file, a picture and a PDF in place, and downloads a file with its stored bytes", async () => {
    await openEmployee("Casey Crew — Employee", "Casey Crew");
    await entry("I-9 notes.txt").getByRole("button", { name: "View" }).click();
    const text = dialog("I-9 notes.txt");
    await text.getByText("Verified by Dana Demo — résumé attached.", { exact: false }).waitFor();
    assert.equal(await text.locator("pre").count(), 1);
    await text.getByRole("button", { name: "Close" }).click();
    await text.waitFor({ state: "detached" });

    await entry("Safety certificate.png").getByRole("button", { name: "View" }).click();
    const picture = dialog("Safety certificate.png").getByRole("img", { name: "Safety certificate.png" });
    await picture.waitFor();
    await page.waitForFunction((image) => image.complete && image.naturalWidth === 48, await picture.elementHandle());
    await page.keyboard.press("Escape");
    await dialog("Safety certificate.png").waitFor({ state: "detached" });

    await entry("W-4 2026.pdf").getByRole("button", { name: "View" }).click();
    const pdf = dialog("W-4 2026.pdf");
    await pdf.getByText("If your browser cannot display this PDF, use Download to open it.").waitFor();
    assert.match(await pdf.locator("iframe").getAttribute("src"), /^blob:/);
    await pdf.getByRole("button", { name: "Close" }).click();
    await pdf.waitFor({ state: "detached" });

    const [download] = await Promise.all([
      page.waitForEvent("download"),
      entry("Reference letter.txt").getByRole("button", { name: "Download" }).click(),
    ]);
    assert.equal(download.suggestedFilename(), "Reference letter.txt");
    const listed = await apiGet(`/employees/${CASEY}/paperwork?offset=0`, browser.token).then((answer) => answer.json());
    const letter = listed.find((document) => document.filename === "Reference letter.txt");
    const fetched = await apiGet(`/employees/${CASEY}/paperwork/${letter.id}/download`, browser.token);
    const stored = Buffer.from(await fetched.arrayBuffer());
    const saved = await download.createReadStream().then(async (stream) => Buffer.concat(await stream.toArray()));
    assert.deepEqual(saved, stored);
  });

  it("pages through a long list and steps back after deleting the only entry of the last page", async () => {
    await openEmployee("Frankie Foreman — Foreman", "Frankie Foreman");
    await entry("Daily log 101.txt").waitFor();
    const pager = card().getByRole("navigation", { name: "Paperwork pages" });
    assert.ok(await pager.getByRole("button", { name: "Previous" }).isDisabled());
    await pager.getByRole("button", { name: "Next" }).click();
    await entry("Daily log 001.txt").waitFor();
    assert.equal(await paperwork().getByRole("listitem").count(), 1);
    await eventually(() => pager.getByRole("button", { name: "Next" }).isDisabled(), Boolean, {
      message: "Next disabled on a page that is not full",
    });

    await entry("Daily log 001.txt").getByRole("button", { name: "Delete" }).click();
    const confirm = dialog("Delete Paperwork?");
    await confirm.getByText("Remove Daily log 001.txt from Frankie Foreman’s paperwork?").waitFor();
    await confirm.getByRole("button", { name: "Delete" }).click();
    await confirm.waitFor({ state: "detached" });
    await entry("Daily log 101.txt").waitFor();
    assert.ok(await pager.getByRole("button", { name: "Previous" }).isDisabled(), "back on the first page");

    // A full first page still offers a next one, which is now empty.
    await pager.getByRole("button", { name: "Next" }).click();
    await card().getByText("No paperwork uploaded.").waitFor();
    await pager.getByRole("button", { name: "Previous" }).click();
    await entry("Daily log 101.txt").waitFor();
  });
});
