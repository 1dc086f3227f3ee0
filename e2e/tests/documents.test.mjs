// Company documents in a browser: an owner browses folders and pages, views a
// PDF (pages, zoom), a picture and a text file, uploads (success, refusals
// before any request, a service failure that keeps the form), downloads and
// deletes after a question; an employee without the download right only views.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import {
  DEMO_OWNER,
  DEMO_MEMBER,
  apiGet,
  apiOk,
  apiSignIn,
  callApi,
  clearFaults,
  injectFault,
  receivedRequests,
} from "../support/service.mjs";

describe("company documents in a browser", () => {
  const browser = usePage({ apiSignIn: DEMO_OWNER });
  let page;
  let owner;
  beforeEach(() => ({ page, apiToken: owner } = browser));

  async function openAs(target, account = DEMO_OWNER) {
    await browser.signIn(account, target);
    await target.goto("/app/documents");
    await target.getByRole("heading", { name: "Documents", level: 1 }).waitFor();
  }

  const documentsList = (target = page) => target.getByRole("list", { name: "Documents" });
  const folderEntry = (name) => page.getByRole("navigation", { name: "Folders" }).getByRole("button", { name, exact: true });
  const pager = () => page.getByRole("navigation", { name: "Document pages" });
  const eventuallyFiled = async (read, folderId, message = "filed") => {
    const deadline = Date.now() + 15_000;
    while ((await read())?.folder_id !== folderId) {
      if (Date.now() > deadline) assert.fail(message);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  };
  const allDocuments = async (token = owner) => [
    ...(await apiOk("GET", "/documents", token)),
    ...(await apiOk("GET", "/documents?offset=100", token)),
  ];

  it("browses folders and pages, and views a PDF, a picture and a text file in place", async () => {
    await openAs(page);
    await documentsList().getByText("Site safety guide", { exact: true }).waitFor();
    assert.equal(await documentsList().getByRole("listitem").count(), 100);
    assert.equal(await page.getByRole("button", { name: "View Company logo animation" }).count(), 0, "a GIF has no View");
    await documentsList()
      .getByText(/^Unfiled · \d+ (bytes|KB)$/)
      .first()
      .waitFor();

    await pager().getByRole("button", { name: "Next" }).click();
    await pager().getByText("Page 2").waitFor();
    await documentsList().getByRole("listitem").nth(36).waitFor();
    assert.equal(await documentsList().getByRole("listitem").count(), 37);
    assert.equal(await pager().getByRole("button", { name: "Next" }).isDisabled(), true);

    await folderEntry("Safety").click();
    await page.getByRole("heading", { name: "Safety", level: 2 }).waitFor();
    await pager().getByText("Page 1").waitFor();
    await documentsList().getByText("Safety · 43 bytes").first().waitFor();
    await folderEntry("Forms").click();
    await page.getByRole("heading", { name: "No documents yet" }).waitFor();
    await page.getByText("Upload reference material for your team to use in the field.").waitFor();
    await folderEntry("Safety").click();

    await page.getByRole("button", { name: "View Site safety guide" }).click();
    const viewer = page.getByRole("dialog", { name: "Site safety guide" });
    await viewer.getByText("Page 1 of 3").waitFor();
    const canvas = viewer.locator("canvas[aria-label='PDF page 1']");
    await viewer.getByText("Loading PDF…").waitFor({ state: "hidden" });
    assert.equal(await viewer.getByRole("button", { name: "Previous" }).isDisabled(), true);
    const widthAt = async () => canvas.evaluate((element) => [element.width, element.height]);
    const [width, height] = await widthAt();
    assert.equal(width, Math.floor(612 * 1.3));
    await viewer.getByRole("button", { name: "Next" }).click();
    await viewer.getByText("Page 2 of 3").waitFor();
    await viewer.getByLabel("Zoom").selectOption("2");
    await viewer.locator("canvas[aria-label='PDF page 2']").waitFor();
    await page.waitForFunction(
      () => /** @type {HTMLCanvasElement | null} */ (document.querySelector("dialog canvas"))?.width === Math.floor(612 * 2.6),
    );
    assert.equal(await viewer.locator("canvas").evaluate((element) => element.height), Math.floor(792 * 2.6));
    assert.ok(height > 0);
    await viewer.getByRole("button", { name: "Close" }).click();
    await viewer.waitFor({ state: "hidden" });

    await folderEntry("All Files").click();
    await page.getByRole("button", { name: "View Site plan picture" }).click();
    const picture = page.getByRole("dialog", { name: "Site plan picture" }).getByRole("img", { name: "Site plan picture" });
    await picture.waitFor();
    await page.waitForFunction(
      () => /** @type {HTMLImageElement | null} */ (document.querySelector("dialog img"))?.naturalWidth === 480,
    );
    await page.getByRole("dialog").getByRole("button", { name: "Close" }).click();

    await page.getByRole("button", { name: "View Safety notes" }).click();
    const text = page.getByRole("dialog", { name: "Safety notes" }).getByTestId("document-text");
    await text.getByText("every", { exact: false }).waitFor();
    assert.match(await text.textContent(), /ladder’s footing/);
    const [scrollWidth, clientWidth] = await text.evaluate((element) => [element.scrollWidth, element.clientWidth]);
    assert.ok(scrollWidth <= clientWidth, "long lines wrap instead of scrolling sideways");
    await page.getByRole("dialog").getByRole("button", { name: "Close" }).click();
    assert.deepEqual(browser.consoleErrors, []);
  });

  it("uploads into the open folder, refuses bad files before any request, keeps the form after a service failure, downloads and deletes after a question", async () => {
    await openAs(page);
    await page.getByRole("button", { name: "Upload Document" }).click();
    const form = page.getByRole("form", { name: "Upload a document" });
    const choose = (name, mimeType, buffer) => form.getByLabel("File").setInputFiles({ name, mimeType, buffer });

    await form.getByLabel("Title").fill("Too big");
    await choose("big.pdf", "application/pdf", Buffer.alloc(5 * 1024 * 1024 + 1, 0x25));
    await form.getByRole("button", { name: "Upload" }).click();
    await page.getByRole("alert").getByText("Choose a file between 1 byte and 5 MB.").waitFor();
    await choose("logo.gif", "image/gif", Buffer.from("GIF89a"));
    await form.getByRole("button", { name: "Upload" }).click();
    await page.getByRole("alert").getByText("Choose a PDF, text, PNG or JPEG file.").waitFor();
    assert.equal((await receivedRequests("/documents")).filter((request) => request.method === "POST").length, 0);

    await injectFault({
      path: "/documents",
      method: "POST",
      mode: "respond",
      status: 500,
      body: { detail: "The document store is unavailable." },
    });
    await form.getByLabel("Title").fill("Crane checklist");
    await choose("crane.txt", "text/plain", Buffer.from("Check the outriggers.\n"));
    await form.getByRole("button", { name: "Upload" }).click();
    await page.getByRole("alert").getByText("The document store is unavailable.").waitFor();
    assert.equal(await form.getByLabel("Title").inputValue(), "Crane checklist");
    assert.equal(await form.getByLabel("File").evaluate((input) => input.files[0]?.name), "crane.txt");

    await clearFaults();
    await form.getByRole("button", { name: "Upload" }).click();
    await page.getByRole("status").getByText("Document uploaded.").waitFor();
    await documentsList().getByText("Crane checklist").waitFor();
    assert.equal(await form.getByLabel("Title").inputValue(), "");
    assert.equal(
      (await allDocuments()).find((document) => document.title === "Crane checklist").folder_id,
      null,
      "unfiled from All Files",
    );

    await folderEntry("Forms").click();
    await form.getByLabel("Title").fill("Permit form");
    await choose("permit.txt", "text/plain", Buffer.from("Permit\n"));
    await form.getByRole("button", { name: "Upload" }).click();
    await documentsList().getByText("Permit form").waitFor();
    const forms = (await apiOk("GET", "/documents/folders", owner)).find((folder) => folder.name === "Forms");
    assert.equal((await allDocuments()).find((document) => document.title === "Permit form").folder_id, forms.id);

    await folderEntry("All Files").click();
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.getByRole("button", { name: "Download Safety notes" }).click(),
    ]);
    assert.equal(download.suggestedFilename(), "safety-notes.txt");
    const notes = (await allDocuments()).find((document) => document.title === "Safety notes");
    const expected = Buffer.from(await (await apiGet(`/documents/${notes.id}/download`, owner)).arrayBuffer());
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    assert.ok(Buffer.concat(chunks).equals(expected), "the saved file holds the stand-in's bytes");

    await page.getByRole("button", { name: "Delete Crane checklist" }).click();
    await page.getByRole("dialog").getByText("Delete Crane checklist?").waitFor();
    await page.getByRole("dialog").getByRole("button", { name: "Cancel" }).click();
    await page.getByRole("dialog").waitFor({ state: "hidden" });
    assert.equal(
      (await receivedRequests("/documents")).filter((request) => request.method === "DELETE").length,
      0,
      "declining sends nothing",
    );
    await page.getByRole("button", { name: "Delete Crane checklist" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Confirm" }).click();
    await documentsList().getByText("Crane checklist").waitFor({ state: "hidden" });
    assert.equal(
      (await allDocuments()).some((document) => document.title === "Crane checklist"),
      false,
    );
  });

  it("adds, renames and deletes folders both ways, refuses a deletion after the count changed, and limits a folder to chosen people", async () => {
    await openAs(page);
    const dialog = page.getByRole("dialog");
    await page.getByRole("button", { name: "Add Folder" }).click();
    await dialog.getByLabel("Folder Name").fill("   ");
    assert.equal(await dialog.getByRole("button", { name: "Save Folder" }).isDisabled(), true, "a name of spaces saves nothing");
    await dialog.getByLabel("Folder Name").fill("  Permits  ");
    await dialog.getByRole("button", { name: "Save Folder" }).click();
    await page.getByRole("heading", { name: "Permits", level: 2 }).waitFor();
    await page.getByRole("button", { name: "Rename Folder" }).click();
    await dialog.getByLabel("Folder Name").fill("Permits 2026");
    await dialog.getByRole("button", { name: "Save Folder" }).click();
    await page.getByRole("heading", { name: "Permits 2026", level: 2 }).waitFor();
    await page.getByRole("button", { name: "Delete Folder" }).click();
    await dialog.getByText("This folder contains 0 files.").waitFor();
    await dialog.getByRole("button", { name: "Keep Files" }).click();
    await page.getByRole("heading", { name: "All Files", level: 2 }).waitFor();
    await folderEntry("Permits 2026").waitFor({ state: "detached" });

    await folderEntry("Procedures").click();
    await page.getByRole("button", { name: "Delete Folder" }).click();
    await dialog.getByText("This folder contains 1 file.").waitFor();
    const procedures = (await apiOk("GET", "/documents/folders", owner)).find((folder) => folder.name === "Procedures");
    await apiOk("POST", "/documents", owner, {
      title: "Added elsewhere",
      filename: "a.txt",
      file_url: "data:text/plain;base64,YQ==",
      folder_id: procedures.id,
    });
    await dialog.getByRole("button", { name: "Delete Folder And Files" }).click();
    await dialog
      .getByRole("alert")
      .getByText(/changed since you opened it/)
      .waitFor();
    await dialog.getByRole("button", { name: "Cancel" }).click();
    await dialog.waitFor({ state: "hidden" });
    await page.getByRole("button", { name: "Delete Folder" }).click();
    await dialog.getByText("This folder contains 2 files.").waitFor();
    await dialog.getByRole("button", { name: "Delete Folder And Files" }).click();
    await page.getByRole("heading", { name: "All Files", level: 2 }).waitFor();
    assert.equal(
      (await allDocuments()).some((document) => document.title === "Equipment manual"),
      false,
      "deleted with its folder",
    );

    await folderEntry("Safety").click();
    await page.getByRole("button", { name: "Folder Access" }).click();
    await dialog.getByLabel("Everyone with Documents access").uncheck();
    await dialog.getByLabel("Avery Admin").check();
    assert.equal(await dialog.getByLabel("Dana Demo").count(), 0, "the owner is never listed");
    await dialog.getByRole("button", { name: "Save Access" }).click();
    await dialog.waitFor({ state: "hidden" });
    const safety = (await apiOk("GET", "/documents/folders", owner)).find((folder) => folder.name === "Safety");
    assert.deepEqual(safety.allowed_user_ids, [2]);
    const crew = (await apiOk("GET", "/auth/users", owner)).find((user) => user.email === DEMO_MEMBER.email);
    await apiOk("PUT", `/auth/users/${crew.id}/permissions`, owner, { overrides: { documents: true } });
    const crewToken = await apiSignIn(DEMO_MEMBER);
    assert.equal(
      (await allDocuments(crewToken)).some((document) => document.folder_id === safety.id),
      false,
      "not chosen, not shown",
    );
  });

  it("files documents by mouse drag, by their move handle (Escape forgets the drag) and by Ctrl+X then Ctrl+V, uploads files dropped on a folder entry, and shows the refusal for a restricted folder", async () => {
    await openAs(page);
    const titleOf = async (title) => (await allDocuments()).find((document) => document.title === title);
    const forms = (await apiOk("GET", "/documents/folders", owner)).find((folder) => folder.name === "Forms");
    const entry = (title) => documentsList().getByRole("listitem").filter({ hasText: title });
    await entry("Crew photo").dragTo(folderEntry("Forms"));
    await eventuallyFiled(() => titleOf("Crew photo"), forms.id);

    await entry("Safety notes").focus();
    await page.keyboard.press("Control+x");
    await folderEntry("Forms").focus();
    await page.keyboard.press("Control+v");
    await eventuallyFiled(() => titleOf("Safety notes"), forms.id);
    await folderEntry("All Files").press("Control+v");
    await eventuallyFiled(() => titleOf("Safety notes"), forms.id, "the cut mark is forgotten after a paste");

    const dragHandle = async (title, target, { escape = false } = {}) => {
      const from = await page.getByRole("button", { name: `Move ${title}` }).boundingBox();
      const to = await target.boundingBox();
      await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
      await page.mouse.down();
      await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 8 });
      await target.and(page.locator("[data-drop-highlight]")).waitFor();
      if (escape) {
        await page.keyboard.press("Escape");
        await page.locator("[data-drop-highlight]").waitFor({ state: "detached" });
      }
      await page.mouse.up();
    };
    await dragHandle("Site plan picture", folderEntry("Forms"), { escape: true });
    await dragHandle("Site plan picture", folderEntry("Forms"));
    await eventuallyFiled(() => titleOf("Site plan picture"), forms.id);
    const picture = await titleOf("Site plan picture");
    assert.equal(
      (await receivedRequests(`/documents/${picture.id}`)).filter((request) => request.method === "PATCH").length,
      1,
      "Escape moved nothing",
    );

    await folderEntry("Forms").evaluate((target) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(["one"], "dropped-one.txt", { type: "text/plain" }));
      transfer.items.add(new File(["two"], "dropped-two.txt", { type: "text/plain" }));
      for (const type of ["dragover", "drop"])
        target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    });
    await page.getByRole("status").getByText("2 files uploaded.").waitFor();
    assert.equal((await titleOf("dropped-two.txt")).folder_id, forms.id, "into the folder dropped on, not the open one");

    const admin = await browser.context.newPage();
    try {
      await openAs(admin, { email: "avery.admin@velmora.test", password: DEMO_OWNER.password });
      await admin.getByRole("navigation", { name: "Folders" }).getByRole("button", { name: "Leadership" }).click();
      await documentsList(admin).getByText("Pay plan").waitFor();
      await documentsList(admin)
        .getByRole("listitem")
        .filter({ hasText: "Pay plan" })
        .dragTo(admin.getByRole("navigation", { name: "Folders" }).getByRole("button", { name: "All Files" }));
      await admin.getByRole("alert").getByText("Only the Owner can move a document out of a restricted folder.").waitFor();
    } finally {
      await admin.close();
    }
  });

  it("shows an employee without the download right only titles, file lines and View, and the stand-in refuses the download", async () => {
    const crew = (await apiOk("GET", "/auth/users", owner)).find((user) => user.email === DEMO_MEMBER.email);
    await apiOk("PUT", `/auth/users/${crew.id}/permissions`, owner, {
      overrides: { documents: true, documents_download: false },
    });
    const crewPage = await browser.context.newPage();
    try {
      await openAs(crewPage, DEMO_MEMBER);
      await documentsList(crewPage).getByText("Site safety guide", { exact: true }).waitFor();
      await crewPage.getByRole("button", { name: "View Site safety guide" }).waitFor();
      for (const name of [/^Download /, /^Delete /, "Upload Document"])
        assert.equal(await crewPage.getByRole("button", { name }).count(), 0, String(name));
      assert.equal(
        await crewPage.getByRole("navigation", { name: "Folders" }).getByRole("button", { name: "Leadership" }).count(),
        0,
        "a restricted folder stays hidden",
      );
      const crewToken = await apiSignIn(DEMO_MEMBER);
      const guide = (await apiOk("GET", "/documents", crewToken)).find((document) => document.title === "Site safety guide");
      assert.equal((await callApi("GET", `/documents/${guide.id}/download`, crewToken)).status, 403);
      const harbor = await apiSignIn({ email: "owner@harborline.test", password: DEMO_OWNER.password });
      assert.equal(
        (await callApi("GET", `/documents/${guide.id}/view`, harbor)).status,
        404,
        "another customer's document is not found",
      );
    } finally {
      await crewPage.close();
    }
  });
});
