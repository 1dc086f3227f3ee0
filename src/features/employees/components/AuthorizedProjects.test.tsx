import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { AuthorizedProjects } from "./AuthorizedProjects";

const ME = "sso|crew 01/ana";
const PROJECTS = [
  { id: 12, name: "Hillside Reroof", business_id: 2, status: "active", archived_at: null },
  { id: 4, name: "Garage Repair", business_id: 2, status: "active", archived_at: null },
  { id: 30, name: "Canyon Kitchen", business_id: 3, status: "active", archived_at: null },
];
let projects: Array<(typeof PROJECTS)[number]>;
let lists: Record<number, Array<{ auth_user_id: string; name: string; assigned: boolean }>>;
let writes: Array<{ key: string; body: unknown }>;
let listReads: number;
let failing: string | null;
// While set, the assignment lists are answered only once it resolves.
let held: Promise<void> | null;

function serve() {
  projects = PROJECTS;
  lists = {
    12: [
      { auth_user_id: ME, name: "Ana Ruiz", assigned: true },
      { auth_user_id: "lee", name: "Lee", assigned: true },
    ],
    4: [{ auth_user_id: ME, name: "Ana Ruiz", assigned: false }],
    30: [{ auth_user_id: "lee", name: "Lee", assigned: false }],
  };
  writes = [];
  listReads = 0;
  failing = null;
  held = null;
  const routes: Record<string, Handler> = { "GET /field-notes/projects": () => json(200, projects) };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init);
      const match = /^(GET|PUT) \/field-notes\/projects\/(\d+)\/assignments$/.exec(key);
      if (key === failing) return json(422, { detail: "Refused for this project." });
      if (match && match[1] === "GET") {
        listReads += 1;
        await held;
        return json(200, lists[Number(match[2])]);
      }
      if (match) {
        const body = JSON.parse(String(init.body));
        writes.push({ key, body });
        lists[Number(match[2])] = lists[Number(match[2])].map((entry) => ({
          ...entry,
          assigned: body.auth_user_ids.includes(entry.auth_user_id),
        }));
        return new Response(null, { status: 204 });
      }
      return routes[key] ? routes[key](init) : json(404, { detail: "Not found" });
    }),
  );
}

beforeEach(() => {
  useAuthStore.setState({ token: "token-projects" });
  serve();
});
afterEach(() => vi.unstubAllGlobals());

async function renderSection(isActive = true) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <AuthorizedProjects userId={ME} isActive={isActive} />
    </QueryClientProvider>,
  );
  const user = userEvent.setup();
  await user.click(screen.getByText("Authorized Projects"));
  await screen.findByRole("checkbox", { name: "Hillside Reroof" });
  return user;
}

const save = () => screen.getByRole("button", { name: "Save Projects" });

describe("AuthorizedProjects", () => {
  it("shows only the projects whose list names the member, ticked as assigned, and disables everything for an inactive member", async () => {
    await renderSection(false);
    expect(
      screen.getAllByRole("checkbox").map((box) => box.getAttribute("aria-label") ?? box.parentElement?.textContent),
    ).toEqual(["Hillside Reroof", "Garage Repair"]);
    expect(screen.getByRole("checkbox", { name: "Hillside Reroof" })).toBeChecked();
    expect(screen.getByRole("checkbox", { name: "Garage Repair" })).not.toBeChecked();
    for (const box of screen.getAllByRole("checkbox")) expect(box).toBeDisabled();
    expect(save()).toBeDisabled();
  });

  it("counts a box ticked and unticked again as a choice and writes that project without the member", async () => {
    const user = await renderSection();
    expect(save()).toBeDisabled();
    const garage = screen.getByRole("checkbox", { name: "Garage Repair" });
    await user.click(garage);
    await user.click(garage);
    expect(save()).toBeEnabled();
    await user.click(save());
    expect(await screen.findByText("Projects saved.")).toBeInTheDocument();
    expect(writes).toEqual([{ key: "PUT /field-notes/projects/4/assignments", body: { auth_user_ids: [] } }]);
    expect(save()).toBeDisabled();
  });

  it("keeps both choices and the first project written when the second fails, and saves on retry", async () => {
    const user = await renderSection();
    await user.click(screen.getByRole("checkbox", { name: "Hillside Reroof" }));
    await user.click(screen.getByRole("checkbox", { name: "Garage Repair" }));
    failing = "PUT /field-notes/projects/12/assignments";
    await user.click(save());
    expect(await screen.findByRole("alert")).toHaveTextContent("Refused for this project.");
    expect(writes).toEqual([{ key: "PUT /field-notes/projects/4/assignments", body: { auth_user_ids: [ME] } }]);
    expect(screen.getByRole("checkbox", { name: "Hillside Reroof" })).not.toBeChecked();
    expect(screen.getByRole("checkbox", { name: "Garage Repair" })).toBeChecked();

    failing = null;
    await user.click(save());
    await screen.findByText("Projects saved.");
    expect(writes.at(-1)).toEqual({ key: "PUT /field-notes/projects/12/assignments", body: { auth_user_ids: ["lee"] } });
    await waitFor(() => expect(screen.getByRole("checkbox", { name: "Garage Repair" })).toBeChecked());
  });

  it("says so when no project is eligible", async () => {
    lists[12] = lists[12].filter((entry) => entry.auth_user_id !== ME);
    lists[4] = [];
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    render(
      <QueryClientProvider client={client}>
        <AuthorizedProjects userId={ME} isActive />
      </QueryClientProvider>,
    );
    await userEvent.setup().click(screen.getByText("Authorized Projects"));
    expect(
      await screen.findByText("No eligible Projects. The Employee needs active access to the Project’s business."),
    ).toBeInTheDocument();
    expect(listReads).toBe(PROJECTS.length);
    expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();
  });

  it("reads the projects and their lists only once the section is opened", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    render(
      <QueryClientProvider client={client}>
        <AuthorizedProjects userId={ME} isActive />
      </QueryClientProvider>,
    );
    await new Promise((resolve) => setTimeout(resolve, 30));
    expect(vi.mocked(fetch)).not.toHaveBeenCalled();
    await userEvent.setup().click(screen.getByText("Authorized Projects"));
    await screen.findByRole("checkbox", { name: "Hillside Reroof" });
    expect(vi.mocked(fetch)).toHaveBeenCalledTimes(1 + PROJECTS.length);
  });

  describe("with 300 projects, every other one eligible", () => {
    // Even ids are eligible; every fourth one is stored as assigned.
    beforeEach(() => {
      projects = Array.from({ length: 300 }, (_, index) => ({
        id: index + 1,
        name: `Site ${index + 1}`,
        business_id: 2,
        status: "active",
        archived_at: null,
      }));
      lists = Object.fromEntries(
        projects.map((project) => [
          project.id,
          [
            { auth_user_id: "lee", name: "Lee", assigned: true },
            ...(project.id % 2 === 0 ? [{ auth_user_id: ME, name: "Ana Ruiz", assigned: project.id % 4 === 0 }] : []),
          ],
        ]),
      );
    });
    const eligibleNames = (count: number) =>
      projects
        .filter((project) => project.id % 2 === 0)
        .slice(0, count)
        .map((project) => project.name);

    async function openSection() {
      const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
      const { container } = render(
        <QueryClientProvider client={client}>
          <AuthorizedProjects userId={ME} isActive />
        </QueryClientProvider>,
      );
      const user = userEvent.setup();
      await user.click(screen.getByText("Authorized Projects"));
      // The number of eligible projects is not known before every list has been read.
      await screen.findByRole("button", { name: "Show more" });
      const drawn = () => [...container.querySelectorAll("label")].map((label) => label.textContent);
      return { user, drawn };
    }

    it("reads the lists only as far as it draws, and keeps the choices made on every page for the save", async () => {
      const { user, drawn } = await openSection();
      expect(drawn()).toEqual(eligibleNames(100));
      // The 100th eligible project is the 200th; a few reads run ahead of it.
      expect(listReads).toBeGreaterThanOrEqual(200);
      expect(listReads).toBeLessThanOrEqual(200 + 5);
      expect(screen.getByLabelText("Site 100")).toBeChecked();

      await user.click(screen.getByLabelText("Site 4"));
      await user.click(screen.getByLabelText("Site 6"));
      let release = () => {};
      held = new Promise<void>((resolve) => (release = resolve));
      const more = screen.getByRole("button", { name: "Show more" });
      await user.click(more);
      // The button and the save wait for the page being read; a second press starts nothing.
      await waitFor(() => expect(more).toBeDisabled());
      expect(more).toHaveAttribute("aria-busy", "true");
      expect(save()).toBeDisabled();
      await user.click(more);
      release();
      await waitFor(() => expect(drawn()).toEqual(eligibleNames(150)));
      expect(listReads).toBeLessThanOrEqual(300 + 5);
      expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();
      expect(screen.getByLabelText("Site 4")).not.toBeChecked();
      expect(screen.getByLabelText("Site 6")).toBeChecked();
      expect(screen.getByLabelText("Site 300")).toBeChecked();
      await user.click(screen.getByLabelText("Site 300"));

      await user.click(save());
      await screen.findByText("Projects saved.");
      expect(writes).toEqual([
        { key: "PUT /field-notes/projects/4/assignments", body: { auth_user_ids: ["lee"] } },
        { key: "PUT /field-notes/projects/6/assignments", body: { auth_user_ids: ["lee", ME] } },
        { key: "PUT /field-notes/projects/300/assignments", body: { auth_user_ids: ["lee"] } },
      ]);
      // The saved ticks are read again; every box read so far stays drawn.
      await waitFor(() => expect(screen.getByLabelText("Site 6")).toBeChecked());
      expect(screen.getByLabelText("Site 300")).not.toBeChecked();
      expect(drawn()).toEqual(eligibleNames(150));
    });

    it("keeps the boxes drawn when a further page fails, and reads it again on the next press", async () => {
      const { user, drawn } = await openSection();
      await user.click(screen.getByLabelText("Site 2"));
      failing = "GET /field-notes/projects/250/assignments";
      await user.click(screen.getByRole("button", { name: "Show more" }));
      expect(await screen.findByRole("alert")).toHaveTextContent("Refused for this project.");
      expect(drawn()).toEqual(eligibleNames(100));
      expect(screen.getByLabelText("Site 2")).toBeChecked();
      expect(save()).toBeDisabled();

      failing = null;
      await user.click(screen.getByRole("button", { name: "Show more" }));
      await waitFor(() => expect(drawn()).toEqual(eligibleNames(150)));
      expect(screen.queryByRole("alert")).toBeNull();
      expect(screen.getByLabelText("Site 2")).toBeChecked();
      expect(save()).toBeEnabled();
    });
  });
});
