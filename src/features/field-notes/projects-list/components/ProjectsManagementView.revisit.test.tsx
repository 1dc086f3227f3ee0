// A later visit of the projects page draws what it kept from the same answers.
import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient } from "@tanstack/react-query";
import { drawProjectsPage } from "@/features/field-notes/testing/renderProjectsPage";
import { laborStatsFor } from "@/features/field-notes/lib/laborStats";
import { installProjectsService } from "@/features/field-notes/testing/testProjectsService";

vi.mock("@/features/field-notes/lib/laborStats", async (original) => {
  const actual = await original<typeof import("@/features/field-notes/lib/laborStats")>();
  return { ...actual, laborStatsFor: vi.fn(actual.laborStatsFor) };
});

beforeEach(() => localStorage.clear());

describe("projects page shown again", () => {
  it("shows an open project again from the same answers without working its figures out anew", async () => {
    installProjectsService();
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const first = drawProjectsPage(client, "/app/projects?projectId=10");
    await screen.findByRole("button", { name: "Summary" });
    await waitFor(() => expect(client.isFetching()).toBe(0));
    first.unmount();
    vi.mocked(laborStatsFor).mockClear();

    drawProjectsPage(client, "/app/projects?projectId=10");
    await userEvent.setup().click(await screen.findByRole("button", { name: "Summary" }));
    await waitFor(() => expect(client.isFetching()).toBe(0));
    expect(screen.getByRole("region", { name: "Summary" })).toHaveTextContent("60% Complete • 4 hrs Remaining");
    expect(laborStatsFor).not.toHaveBeenCalled();
  });
});
