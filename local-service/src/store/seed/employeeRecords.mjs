// Personnel files of the demo customer: Casey Crew has contact details and a
// few documents of every type, Frankie Foreman a long file of 101 documents
// (two pages, the second holding one), everyone else nothing yet.
import { samplePdf, samplePng } from "../../shared/documentFiles.mjs";
import { blockJpeg } from "../../shared/jpeg.mjs";

export const EMPLOYEE_CONTACTS = "employee-contacts";
export const EMPLOYEE_PAPERWORK = "employee-paperwork";
export const PAPERWORK_USER = "usr_demo_crew";
export const LONG_PAPERWORK_USER = "usr_demo_foreman";
export const LONG_PAPERWORK_COUNT = 101;

const text = (lines) => Buffer.from(`${lines.join("\n")}\n`, "utf8");

/**
 * One paperwork file: [document type, file name, media type, bytes].
 * @typedef {[documentType: string, filename: string, mediaType: string, data: Buffer]} PaperworkFile
 */

/**
 * Casey Crew's file, oldest first.
 * @returns {PaperworkFile[]}
 */
function caseyFiles() {
  return [
    ["Application", "Casey Crew application.pdf", "application/pdf", samplePdf("Employment application - Casey Crew", 1)],
    ["W-4", "W-4 2026.pdf", "application/pdf", samplePdf("Form W-4 (2026) - Casey Crew", 1)],
    [
      "I-9",
      "I-9 notes.txt",
      "text/plain",
      text(["I-9 verification notes", "List A document seen: passport.", "Verified by Dana Demo — résumé attached."]),
    ],
    ["Other", "Safety certificate.png", "image/png", samplePng(48, 32, () => [40, 120, 200])],
    ["Other", "Driver licence.jpg", "image/jpeg", Buffer.from(blockJpeg(32, 24, (x, y) => [200 - x * 20, 90 + y * 30, 60]))],
    ["Other", "Reference letter.txt", "text/plain", text(["To whom it may concern,", "Casey worked with us for three seasons."])],
    ["W-9", "Equipment card.png", "image/png", samplePng(24, 24, (x) => [220, 160 - x * 4, 30])],
  ];
}

/** @returns {PaperworkFile} */
function longFile(index) {
  const number = String(index + 1).padStart(3, "0");
  return ["Other", `Daily log ${number}.txt`, "text/plain", text([`Daily log ${number}`, "Crew on site at 7:00."])];
}

export default {
  name: EMPLOYEE_PAPERWORK,
  seed(store, context) {
    const table = store.table(EMPLOYEE_PAPERWORK);
    const add = (userId, [document_type, filename, media_type, data], days) =>
      table.insert({
        customer_id: 1,
        user_id: userId,
        document_type,
        filename,
        media_type,
        data,
        size_bytes: data.length,
        created_at: context.at(days),
      });
    caseyFiles().forEach((file, index) => add(PAPERWORK_USER, file, -60 + index));
    for (let index = 0; index < LONG_PAPERWORK_COUNT; index += 1) add(LONG_PAPERWORK_USER, longFile(index), -120 + index);
    store.collection(EMPLOYEE_CONTACTS).set(PAPERWORK_USER, {
      contact_email: null,
      phone: "(303) 555-0142",
      mailing_address: "1200 Larimer St\nDenver, CO 80204",
      hire_date: context.date(-400),
      emergency_contact_name: "Jordan Crew",
      emergency_contact_phone: "(303) 555-0199",
    });
  },
};
