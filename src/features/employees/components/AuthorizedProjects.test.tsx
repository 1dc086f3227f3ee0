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
let failing: string | null;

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
  failing = null;
  const routes: Record<string, Handler> = { "GET /field-notes/projects": () => json(200, projects) };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init);
      const match = /^(GET|PUT) \/field-notes\/projects\/(\d+)\/assignments$/.exec(key);
      if (match && match[1] === "GET") return json(200, lists[Number(match[2])]);
      if (match) {
        if (key === failing) return json(422, { detail: "Refused for this project." });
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

  it("draws the boxes a page at a time and saves the choices made on any page, and only those", async () => {
    // 250 eligible projects; every fifth is stored as assigned.
    projects = Array.from({ length: 250 }, (_, index) => ({
      id: index + 1,
      name: `Site ${index + 1}`,
      business_id: 2,
      status: "active",
      archived_at: null,
    }));
    lists = Object.fromEntries(
      projects.map((project) => [project.id, [{ auth_user_id: ME, name: "Ana Ruiz", assigned: project.id % 5 === 0 }]]),
    );
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const { container } = render(
      <QueryClientProvider client={client}>
        <AuthorizedProjects userId={ME} isActive />
      </QueryClientProvider>,
    );
    const user = userEvent.setup();
    const drawn = () => [...container.querySelectorAll("label")].map((label) => label.textContent);
    await user.click(screen.getByText("Authorized Projects"));
    await screen.findByRole("button", { name: "Show more (100 of 250)" });
    expect(drawn()).toEqual(projects.slice(0, 100).map((project) => project.name));
    expect(screen.getByLabelText("Site 100")).toBeChecked();

    await user.click(screen.getByLabelText("Site 3"));
    await user.click(screen.getByRole("button", { name: "Show more (100 of 250)" }));
    expect(drawn()).toHaveLength(200);
    expect(screen.getByLabelText("Site 3")).toBeChecked();
    await user.click(screen.getByLabelText("Site 150"));
    await user.click(screen.getByRole("button", { name: "Show more (200 of 250)" }));
    expect(drawn()).toEqual(projects.map((project) => project.name));
    expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();
    expect(screen.getByLabelText("Site 250")).toBeChecked();
    await user.click(screen.getByLabelText("Site 245"));

    await user.click(save());
    await screen.findByText("Projects saved.");
    expect(writes).toEqual([
      { key: "PUT /field-notes/projects/3/assignments", body: { auth_user_ids: [ME] } },
      { key: "PUT /field-notes/projects/150/assignments", body: { auth_user_ids: [] } },
      { key: "PUT /field-notes/projects/245/assignments", body: { auth_user_ids: [] } },
    ]);
    // The saved ticks are read again; every box stays drawn.
    await waitFor(() => expect(screen.getByLabelText("Site 3")).toBeChecked());
    expect(drawn()).toHaveLength(250);
  });
});
