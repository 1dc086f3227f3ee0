import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { OPEN_SECTIONS_KEY } from "./detail/lib/openSections";
import {
  detailHeading,
  fake,
  listButton,
  logged,
  renderPage,
  installEquipmentPageFake,
  writes,
} from "./testing/equipmentPageFake";

installEquipmentPageFake();

describe("EquipmentPage", () => {
  it("opens on the primary business, counts the shown list and shows the first record in natural order", async () => {
    renderPage();
    await detailHeading();
    expect(fake.requests.find((request) => request.key === "GET /equipment")?.search).toBe("?business_id=3");
    expect(screen.getAllByRole("combobox", { name: "Workspace" })[0]).toHaveValue("3");
    const counts = within(screen.getByRole("list", { name: "Fleet counts" }));
    for (const label of ["Total Equipment: 2", "Ready: 0", "Needs Attention: 2", "Out of Service: 0", "Critical Priority: 1"]) {
      expect(counts.getByLabelText(label)).toBeInTheDocument();
    }
    expect(listButton("truck 2")).toHaveAttribute("aria-current", "true");
    await userEvent.setup().click(listButton("Truck 10"));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
    expect(screen.getByText("Truck · Main yard · 125.5")).toBeInTheDocument();
    expect(screen.getByText("Reserved")).toBeInTheDocument();
    // The monitored record's editors start from the status beneath it.
    expect(within(screen.getByRole("form", { name: "Quick update" })).getByRole("combobox", { name: "Status" })).toHaveValue(
      "out_of_service",
    );
  });

  it("leaves an unchanged new form at once, asks before throwing a changed one away and keeps a refused one filled", async () => {
    const user = renderPage();
    await detailHeading();
    await user.click(listButton("Truck 10"));
    await user.click(screen.getByRole("button", { name: "New Equipment" }));
    const form = within(screen.getByRole("form", { name: "New Equipment" }));
    expect(screen.getByText("Select equipment to view details.")).toBeInTheDocument();
    expect(form.getByRole("combobox", { name: "Workspace" })).toHaveValue("3");
    await user.click(form.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });

    await user.click(screen.getByRole("button", { name: "New Equipment" }));
    const again = within(screen.getByRole("form", { name: "New Equipment" }));
    await user.click(again.getByRole("checkbox", { name: "Hours / Miles N/A" }));
    await user.click(again.getByRole("button", { name: "Back to Equipment" }));
    const prompt = screen.getByRole("alertdialog", { name: "Discard new equipment draft?" });
    await user.click(within(prompt).getByRole("button", { name: "Keep Editing" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();

    fake.routes["POST /equipment"] = () =>
      json(422, { detail: [{ loc: ["body", "name"], type: "value_error", msg: "Value error, Name already used" }] });
    await user.type(again.getByRole("textbox", { name: "Equipment name" }), "Loader 3");
    await user.click(again.getByRole("button", { name: "Create" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Name: Name already used");
    expect(again.getByRole("textbox", { name: "Equipment name" })).toHaveValue("Loader 3");
    expect(writes().map((request) => request.body)).toEqual([
      expect.objectContaining({ name: "Loader 3", business_id: 3, hours_miles_na: false }),
    ]);

    await user.click(again.getByRole("button", { name: "Cancel" }));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Discard Draft" }));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("permanently deletes an active record by archiving first; a failed second step refreshes and keeps the dialog", async () => {
    const user = renderPage();
    await detailHeading();
    fake.routes["DELETE /equipment/:id"] = () => {
      fake.records[1] = { ...fake.records[1], archived_at: "2026-12-13T00:00:00Z", is_archived: true };
      return new Response(null, { status: 204 });
    };
    fake.routes["DELETE /equipment/:id/permanent"] = () => json(500, { detail: "Delete is paused." });
    await user.click(screen.getByRole("button", { name: "Permanently Delete" }));
    const dialog = screen.getByRole("alertdialog", { name: "Permanently delete truck 2?" });
    expect(dialog).toHaveAccessibleDescription(/first be archived/);
    const listReads = fake.requests.filter((request) => request.key === "GET /equipment").length;
    await user.click(within(dialog).getByRole("button", { name: "Permanently Delete" }));
    await within(dialog).findByText("Delete is paused.");
    expect(writes().map((request) => request.key)).toEqual(["DELETE /equipment/:id", "DELETE /equipment/:id/permanent"]);
    await waitFor(() =>
      expect(fake.requests.filter((request) => request.key === "GET /equipment").length).toBeGreaterThan(listReads),
    );
    await waitFor(() => expect(screen.queryByRole("button", { name: /^truck 2/ })).toBeNull());
    expect(dialog).toHaveAccessibleDescription(/This permanently removes the equipment/);
    expect(screen.queryAllByRole("alert").filter((alert) => !dialog.contains(alert))).toEqual([]);

    fake.routes["DELETE /equipment/:id/permanent"] = () => {
      fake.records.splice(1, 1);
      return new Response(null, { status: 204 });
    };
    await user.click(within(dialog).getByRole("button", { name: "Permanently Delete" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(writes().map((request) => request.key)).toEqual([
      "DELETE /equipment/:id",
      "DELETE /equipment/:id/permanent",
      "DELETE /equipment/:id/permanent",
    ]);
  });

  it("shows why a quick update or a restore failed and keeps what was typed", async () => {
    const user = renderPage();
    await detailHeading();
    fake.routes["PATCH /equipment/:id/quick-update"] = () => json(500, { detail: "Readings are locked." });
    const quick = within(screen.getByRole("form", { name: "Quick update" }));
    await user.type(quick.getByRole("textbox", { name: "Location" }), "North lot");
    await user.click(quick.getByRole("button", { name: "Save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Readings are locked.");
    expect(quick.getByRole("textbox", { name: "Location" })).toHaveValue("North lot");

    fake.routes["POST /equipment/:id/restore"] = () => json(409, { detail: "The business is deleted." });
    await user.click(screen.getByRole("button", { name: "Archived" }));
    await screen.findByRole("heading", { level: 2, name: "Old Trailer" });
    await user.click(screen.getByRole("button", { name: "Restore" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("The business is deleted.");
    expect(screen.getByRole("button", { name: "Archived" })).toHaveAttribute("aria-pressed", "true");
  });

  it("remembers the open sections and opens a closed one from the actions bar", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, "not json");
    const user = renderPage();
    await detailHeading();
    const expanded = () =>
      screen
        .getAllByRole("button", { expanded: true })
        .map((button) => button.textContent)
        .filter((text) => text && /^[A-Z]/.test(text));
    expect(expanded()).toEqual(["Details", "Monthly Inspection0"]);
    await user.click(screen.getByRole("button", { name: /^Monthly Inspection/ }));
    const bar = within(screen.getByRole("toolbar", { name: "Equipment actions" }));
    await user.click(bar.getByRole("button", { name: "Maintenance" }));
    expect(JSON.parse(localStorage.getItem(OPEN_SECTIONS_KEY) ?? "null")).toEqual(["details", "maintenance"]);
  });

  it("draws long inspection, repair and parts logbooks from their first rows and deletes a drawn entry", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["inspection", "repairs", "parts"]));
    const many = (make: (index: number) => Record<string, unknown>) => Array.from({ length: 200 }, (_, index) => make(index));
    fake.inspections = many((index) => logged.inspection(300 + index, { location: `Bay ${index + 1}` }));
    fake.repairs = many((index) => logged.repair(300 + index, { issue: `Issue ${index + 1}` }));
    fake.parts = many((index) => logged.part(300 + index, { part: `Part ${index + 1}` }));
    const user = renderPage();
    await detailHeading();
    const section = (key: string) => within(document.getElementById(`equipment-section-${key}`) as HTMLElement);
    for (const [key, first] of [
      ["inspection", /Bay 1$/],
      ["repairs", /Issue 1$/],
      ["parts", /^Part 1$/],
    ] as const) {
      expect(section(key).getAllByRole("button", { expanded: true })[0]).toHaveTextContent("200");
      const rows = section(key).getAllByRole("listitem");
      expect(rows.length).toBeGreaterThan(0);
      expect(rows.length).toBeLessThan(200);
      expect(within(rows[0]).getByText(first)).toBeInTheDocument();
    }

    fake.routes["DELETE /equipment/records/repairs/:id"] = () => new Response(null, { status: 204 });
    const secondRepair = section("repairs").getAllByRole("listitem")[1];
    await user.click(within(secondRepair).getByRole("button", { name: "Delete" }));
    await waitFor(() =>
      expect(fake.requests.map((request) => request.url)).toContainEqual(expect.stringMatching(/\/records\/repairs\/301$/)),
    );
  });

  it("puts a refused repair back and takes a deleted part back from the undo bar", async () => {
    const user = renderPage();
    await detailHeading();
    await user.click(screen.getByRole("button", { name: /^Repair History/ }));
    await user.click(screen.getByRole("button", { name: /^Parts Reference/ }));
    fake.routes["POST /equipment/:id/repairs"] = () => json(500, { detail: "Repairs are read-only today." });
    const repairs = within(screen.getByRole("form", { name: "Add repair record" }));
    await user.type(repairs.getByRole("textbox", { name: "Issue" }), "Flat tire");
    await user.click(repairs.getByRole("button", { name: "Add" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Repairs are read-only today.");
    await waitFor(() => expect(repairs.getByRole("textbox", { name: "Issue" })).toHaveValue("Flat tire"));

    fake.routes["DELETE /equipment/records/parts/:id"] = () => {
      fake.parts = [];
      return new Response(null, { status: 204 });
    };
    fake.routes["POST /equipment/:id/parts"] = (init) => {
      fake.parts = [{ ...JSON.parse(String(init.body)), id: 41, equipment_id: 2 }];
      return json(201, fake.parts[0]);
    };
    expect(screen.getByText("HH164")).toBeInTheDocument();
    await user.click(within(screen.getByText("Oil filter").closest("li")!).getByRole("button", { name: "Delete" }));
    await screen.findByText("No parts reference yet.");
    await user.click(await screen.findByRole("button", { name: "Undo" }));
    await screen.findByText("HH164");
    const recreated = fake.requests.filter((request) => request.key === "POST /equipment/:id/parts").at(-1);
    expect(recreated?.body).toEqual({
      part: "Oil filter",
      part_number: "HH164",
      vendor: null,
      source_url: null,
      last_cost: 18.4,
      quantity_on_hand: 2,
      reorder: false,
      notes: null,
    });
  });

  it("edits a maintenance record against the version it loaded and keeps the editor open when refused", async () => {
    const user = renderPage();
    await detailHeading();
    await user.click(screen.getByRole("button", { name: /^Maintenance History/ }));
    expect(screen.getByText("120 hours / miles · $0.00")).toBeInTheDocument();
    fake.routes["PATCH /equipment/records/maintenance/:id"] = () =>
      json(409, { detail: "This maintenance record was changed by someone else." });
    await user.click(screen.getByRole("button", { name: "Edit maintenance record Oil change" }));
    const editor = within(screen.getByRole("form", { name: "Edit maintenance record Oil change" }));
    await user.clear(editor.getByRole("textbox", { name: "Work Performed" }));
    await user.type(editor.getByRole("textbox", { name: "Work Performed" }), "Oil and filter");
    await user.click(editor.getByRole("button", { name: "Save Changes" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("This maintenance record was changed by someone else.");
    expect(editor.getByRole("textbox", { name: "Work Performed" })).toHaveValue("Oil and filter");
    expect(fake.requests.at(-1)?.body).toMatchObject({
      work_performed: "Oil and filter",
      hours_miles: 120,
      cost: 0,
      expected_updated_at: "2026-11-02T10:00:00Z",
    });
  });
});

describe("EquipmentPage logbook deletes", () => {
  const seedLogbooks = () => {
    fake.inspections = [logged.inspection(60, { location: "Bay 4" })];
    fake.upcoming = [logged.upcoming(61, { service_item: "Replace belts" })];
    fake.repairs = [logged.repair(62, { issue: "Cracked mirror" })];
  };

  it.each([
    ["inspection", "inspections", /Bay 4$/, "Delete"],
    ["maintenance record", "maintenance", /Oil change$/, "Delete maintenance record Oil change"],
    ["upcoming maintenance item", "upcoming", /^Replace belts$/, "Delete"],
    ["repair record", "repairs", /Cracked mirror$/, "Delete"],
    ["part reference", "parts", /^Oil filter$/, "Delete"],
  ])("says why a refused %s delete failed, offers no undo and keeps the entry", async (_entry, logbook, entryText, button) => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["inspection", "maintenance", "upcoming", "repairs", "parts"]));
    seedLogbooks();
    fake.routes[`DELETE /equipment/records/${logbook}/:id`] = () => json(409, { detail: "The entry is locked by an audit." });
    const user = renderPage();
    await detailHeading();
    const row = screen.getByText(entryText).closest("li")!;
    await user.click(within(row).getByRole("button", { name: button }));

    expect(await screen.findByRole("alert")).toHaveTextContent("The entry is locked by an audit.");
    expect(writes().map((request) => request.key)).toEqual([`DELETE /equipment/records/${logbook}/:id`]);
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
    expect(screen.getByText(entryText)).toBeInTheDocument();
  });
});
