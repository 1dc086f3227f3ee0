// The owner's class codes and data export in a browser: a code added, edited and deleted and
// tracking switched off for a chosen business; the export downloaded as the service's ZIP, and
// a refused answer reported without a download.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { unzipSync, strFromU8 } from "fflate";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, callApi, receivedRequests } from "../support/service.mjs";

const BUSINESS = "Summit Roofing Co.";

async function setExportMode(mode) {
  const response = await fetch(`${API_BASE_URL}/__test__/settings/data-export`, {
    method: "PUT",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ mode }),
  });
  assert.equal(response.status, 204);
}

describe("class codes and data export in a browser", () => {
  const browser = usePage({ fresh: "file", signIn: DEMO_OWNER });
  let page;
  let token;
  before(async () => {
    ({ page, token } = browser);
    await page.goto("/app/settings");
    await page.getByText(DEMO_OWNER.email, { exact: true }).waitFor();
  });

  const section = (title) => page.locator("details", { has: page.getByRole("heading", { name: title }) });
  const codesOf = async (businessId) =>
    (await callApi("GET", `/timekeeping/class-codes?business_id=${businessId}&include_inactive=true`, token)).json;

  it("adds, edits and deletes a class code and switches tracking off", async () => {
    const codes = section(/Workers’ Comp/);
    await codes.locator(":scope > summary").click();
    await codes.getByLabel("Business for class codes").selectOption({ label: BUSINESS });
    const businesses = (await callApi("GET", "/businesses", token)).json.businesses;
    const summit = businesses.find((business) => business.name === BUSINESS);
    const chip = codes.locator(":scope > summary span.rounded-full");
    await chip.filter({ hasText: /^Enabled · \d+ active codes?$/ }).waitFor();

    const add = codes.getByRole("form", { name: "Add class code" });
    await add.getByLabel("Code").fill("E2E-101");
    await add.getByLabel("Description").fill("  Stair framing ");
    await add.getByRole("button", { name: "Add class code" }).click();
    await add.getByText("Class code added.").waitFor();
    assert.equal(await add.getByLabel("Code").inputValue(), "");
    await codes.getByText("E2E-101 — Stair framing", { exact: true }).click();

    const edit = codes.getByRole("form", { name: "Edit class code E2E-101" });
    await edit.getByLabel("Description").fill("Stair and deck framing");
    await edit.getByRole("button", { name: "Save class code" }).click();
    await codes.getByText("E2E-101 — Stair and deck framing", { exact: true }).click();
    const saved = (await codesOf(summit.id)).find((code) => code.code === "E2E-101");
    assert.equal(saved.description, "Stair and deck framing");

    const before = await chip.textContent();
    await edit.getByRole("button", { name: "Delete class code" }).click();
    await edit.getByText("Delete E2E-101? Recorded shifts and their history will be preserved.").waitFor();
    await edit.getByRole("button", { name: "Confirm deletion" }).click();
    await codes.getByText("E2E-101 — Stair and deck framing").waitFor({ state: "detached" });
    const count = Number(/· (\d+) active/.exec(before)[1]);
    await chip.filter({ hasText: `Enabled · ${count - 1} active code${count - 1 === 1 ? "" : "s"}` }).waitFor();
    assert.ok(!(await codesOf(summit.id)).some((code) => code.code === "E2E-101" && code.is_active));

    const tracking = codes.getByLabel("Enable Workers’ Comp class-code tracking");
    // The box follows the service: it turns only once the change is saved.
    await tracking.click();
    await chip.filter({ hasText: /^Disabled · / }).waitFor();
    assert.equal(await tracking.isChecked(), false);
    const after = (await callApi("GET", "/businesses", token)).json.businesses.find((business) => business.id === summit.id);
    assert.equal(after.workers_comp_tracking_enabled, false);
  });

  it("downloads the export as the service's ZIP and refuses an answer of another media type", async () => {
    const exportSection = section("Export Your Data");
    await exportSection.locator(":scope > summary").click();
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      exportSection.getByRole("button", { name: "Export Your Data" }).click(),
    ]);
    assert.equal(download.suggestedFilename(), "velmora-data-export.zip");
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    const files = unzipSync(new Uint8Array(Buffer.concat(chunks)));
    assert.ok(files["README.txt"]);
    assert.ok(strFromU8(files["records/businesses.json"]).includes(BUSINESS));
    await exportSection.getByText("Download started. Check your browser downloads.").waitFor();

    await setExportMode("wrong-type");
    let downloads = 0;
    page.on("download", () => (downloads += 1));
    await exportSection.getByRole("button", { name: "Export Your Data" }).click();
    await exportSection
      .getByRole("alert")
      .filter({ hasText: "The server did not return a valid export ZIP. Please try again." })
      .waitFor();
    await exportSection.getByRole("button", { name: "Export Your Data" }).waitFor();
    assert.equal(downloads, 0);
    assert.equal((await receivedRequests("/settings/data-export")).length, 2);
  });
});
