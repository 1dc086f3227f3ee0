// Company documents of every customer: a few folders (one limited to the
// owner and the administrator), a folder of more than 100 toolbox talks, and
// unfiled files of each kind. The files are generated once per process when
// first seeded: PDFs of several pages (one of 100 pages and several MB), PNG
// and JPEG pictures, UTF-8 text with very long lines and a GIF, which the
// viewer does not show.
import { sampleGif, sampleJpeg, samplePdf, samplePng, sampleText } from "../../shared/documentFiles.mjs";

export const COMPANY_DOCUMENTS = "company-documents";
export const DOCUMENT_FOLDERS = "document-folders";

export const TOOLBOX_TALKS = 130;
// The demo administrator's tenant_user_id (second member of every seeded customer).
const ADMIN_TENANT_USER_ID = 2;

let files = null;
function sampleFiles() {
  files ??= {
    guide: samplePdf("Site safety guide", 3),
    manual: samplePdf("Equipment manual", 100, 280),
    payPlan: samplePdf("Pay plan", 1),
    png: samplePng(480, 320, (x, y) => [(x * 255) / 480, (y * 255) / 320, 140]),
    jpeg: sampleJpeg(),
    text: sampleText(),
    gif: sampleGif(),
    talk: Buffer.from("Toolbox talk: look up, look out, speak up.\n", "utf8"),
  };
  return files;
}

function addDocument(store, customerId, folderId, title, filename, mediaType, data, createdAt) {
  return store.table(COMPANY_DOCUMENTS).insert({
    customer_id: customerId,
    title,
    filename,
    media_type: mediaType,
    size_bytes: data.length,
    folder_id: folderId,
    created_at: createdAt,
    data,
  });
}

export default {
  name: COMPANY_DOCUMENTS,
  seed(store, context) {
    const sample = sampleFiles();
    for (const customer of store.customers.all()) {
      const folder = (name, allowed = null) =>
        store.table(DOCUMENT_FOLDERS).insert({ customer_id: customer.id, name, allowed_user_ids: allowed }).id;
      const safety = folder("Safety");
      const procedures = folder("Procedures");
      folder("Forms");
      const leadership = folder("Leadership", [ADMIN_TENANT_USER_ID]);
      const add = (folderId, title, filename, type, data, days) =>
        addDocument(store, customer.id, folderId, title, filename, type, data, context.at(days));
      for (let number = 1; number <= TOOLBOX_TALKS; number += 1) {
        add(
          safety,
          `Toolbox talk ${String(number).padStart(3, "0")}`,
          `toolbox-talk-${number}.txt`,
          "text/plain",
          sample.talk,
          -200 + number,
        );
      }
      add(safety, "Site safety guide", "site-safety-guide.pdf", "application/pdf", sample.guide, -5);
      add(procedures, "Equipment manual", "equipment-manual.pdf", "application/pdf", sample.manual, -4);
      add(leadership, "Pay plan", "pay-plan.pdf", "application/pdf", sample.payPlan, -3);
      add(null, "Site plan picture", "site-plan.png", "image/png", sample.png, -2.5);
      add(null, "Crew photo", "crew-photo.jpg", "image/jpeg", sample.jpeg, -2);
      add(null, "Safety notes", "safety-notes.txt", "text/plain", sample.text, -1.5);
      add(null, "Company logo animation", "logo.gif", "image/gif", sample.gif, -1);
    }
  },
  grow(store, context, { count, customerId }) {
    const folderId = store
      .table(DOCUMENT_FOLDERS)
      .insert({ customer_id: customerId, name: `Archive ${store.table(DOCUMENT_FOLDERS).size + 1}`, allowed_user_ids: null }).id;
    const data = sampleFiles().talk;
    for (let index = 0; index < count; index += 1) {
      addDocument(
        store,
        customerId,
        folderId,
        `Archived note ${index + 1}`,
        `archived-note-${index + 1}.txt`,
        "text/plain",
        data,
        context.at(-300 - index / 24),
      );
    }
  },
};
