import { screen, within } from "@testing-library/react";
import { OPEN_SECTIONS_KEY } from "./detail/lib/openSections";
import { detailHeading, fake, listButton, logged, renderPage, installEquipmentPageFake } from "./testing/equipmentPageFake";

installEquipmentPageFake();

describe("EquipmentPage upcoming maintenance selection", () => {
  const entry = (id: number, equipmentId: number, serviceItem: string, completed = false) =>
    logged.upcoming(id, { equipment_id: equipmentId, service_item: serviceItem, completed });

  it("keeps the selection across records and copies the shown record's open items", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["upcoming"]));
    fake.upcoming = [
      entry(61, 2, "Oil change"),
      entry(62, 2, "Replace filter"),
      entry(63, 2, "Grease pins", true),
      entry(71, 1, "Annual inspection"),
      entry(72, 1, "Tires"),
    ];
    const user = renderPage();
    await detailHeading();
    const copy = async (label: string) => {
      await user.click(screen.getByRole("button", { name: "Copy" }));
      await user.click(screen.getByRole("button", { name: label }));
      return navigator.clipboard.readText();
    };

    expect(screen.queryByRole("checkbox", { name: "Select Oil change" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Replace filter" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Grease pins" }));
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    // The completed item is ticked but never copied.
    expect(await copy("Copy Selected")).toBe("Replace filter");
    await user.click(screen.getByRole("button", { name: "Select All" }));
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    expect(await copy("Copy Checklist")).toBe("☐ Oil change\n☐ Replace filter");

    await user.click(listButton("Truck 10"));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    expect(await copy("Copy for AI")).toBe("Equipment Maintenance: Truck 10\n\n☐ Annual inspection\n☐ Tires");
    await user.click(screen.getByRole("button", { name: "Clear" }));
    expect(screen.getByText("0 selected")).toBeInTheDocument();

    // Turning the mode off hides the boxes but keeps the set.
    await user.click(screen.getByRole("checkbox", { name: "Select Tires" }));
    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    expect(screen.queryByRole("checkbox", { name: "Select Tires" })).toBeNull();
    expect(await copy("Copy Selected")).toBe("Tires");
  });

  it("shows no toolbar when every item is completed", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["upcoming"]));
    fake.upcoming = [entry(63, 2, "Grease pins", true)];
    renderPage();
    await detailHeading();
    expect(screen.getByText("Grease pins")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Selection Mode" })).toBeNull();
  });

  it("draws long logbooks from their first rows yet counts, selects and copies every item, and edits a drawn record", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["maintenance", "upcoming"]));
    fake.maintenance = Array.from({ length: 150 }, (_, index) => ({
      ...fake.maintenance[0],
      id: 100 + index,
      work_performed: `Job ${index + 1}`,
    }));
    fake.upcoming = Array.from({ length: 120 }, (_, index) => entry(200 + index, 2, `Item ${index + 1}`));
    const user = renderPage();
    await detailHeading();
    const section = (key: string) => within(document.getElementById(`equipment-section-${key}`) as HTMLElement);
    expect(section("maintenance").getByRole("button", { name: /^Maintenance History/ })).toHaveTextContent("150");
    for (const [key, total, first] of [
      ["maintenance", 150, "Job 1"],
      ["upcoming", 120, "Item 1"],
    ] as const) {
      const rows = section(key).getAllByRole("listitem");
      expect(rows.length).toBeGreaterThan(0);
      expect(rows.length).toBeLessThan(total);
      expect(within(rows[0]).getByText(new RegExp(first + "$"))).toBeInTheDocument();
    }

    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("button", { name: "Select All" }));
    expect(screen.getByText("120 selected")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Copy" }));
    await user.click(screen.getByRole("button", { name: "Copy Selected" }));
    expect(await navigator.clipboard.readText()).toBe(fake.upcoming.map((item) => item.service_item).join("\n"));

    await user.click(screen.getByRole("button", { name: "Edit maintenance record Job 2" }));
    expect(screen.getByRole("form", { name: "Edit maintenance record Job 2" })).toBeInTheDocument();
  });
});
