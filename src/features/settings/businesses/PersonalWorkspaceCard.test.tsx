import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { usePersonalWorkspace } from "@/records/personalWorkspace";
import { PersonalWorkspaceCard } from "./PersonalWorkspaceCard";

type Handler = (init: RequestInit) => Response | Promise<Response>;
let routes: Record<string, Handler>;
const requests: Array<{ key: string; body?: unknown; authorization?: string }> = [];

function json(status: number, body: unknown): Response {
  return new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });
}

function renderCard(client = new QueryClient({ defaultOptions: { queries: { retry: false } } })) {
  render(
    <QueryClientProvider client={client}>
      <PersonalWorkspaceCard />
    </QueryClientProvider>,
  );
  return client;
}

beforeEach(() => {
  requests.length = 0;
  routes = { "GET /personal-workspace": () => json(200, { name: "Home Jobs", color: "#112233" }) };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit) => {
      const key = `${init.method ?? "GET"} ${new URL(url).pathname.replace(/^\/api\/v1/, "")}`;
      const headers = init.headers as Record<string, string>;
      requests.push({ key, body: init.body ? JSON.parse(String(init.body)) : undefined, authorization: headers.Authorization });
      const handler = routes[key];
      return handler ? handler(init) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => vi.unstubAllGlobals());

describe("PersonalWorkspaceCard", () => {
  it("shows the default workspace until the record arrives, then the record", async () => {
    let answer: (response: Response) => void = () => undefined;
    routes["GET /personal-workspace"] = () => new Promise((resolve) => (answer = resolve));
    renderCard();
    expect(screen.getByRole("heading", { name: "Personal" })).toBeInTheDocument();
    expect(screen.getByText("Personal Workspace · Visible Only to You")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Edit Personal Workspace" })).toBeDisabled();
    await act(async () => answer(json(200, { name: "Home Jobs", color: "#112233" })));
    expect(await screen.findByRole("heading", { name: "Home Jobs" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Edit Personal Workspace" })).toBeEnabled();
    expect(requests[0].authorization).toBe("Bearer token-ann");
  });

  it("does not ask the service without a token and shows the default", () => {
    useAuthStore.setState({ token: null });
    renderCard();
    expect(screen.getByRole("heading", { name: "Personal" })).toBeInTheDocument();
    expect(requests).toEqual([]);
  });

  it("says when the record could not load and keeps Edit disabled", async () => {
    routes["GET /personal-workspace"] = () => json(500, {});
    renderCard();
    expect(await screen.findByRole("alert")).toHaveTextContent("Personal settings could not load. Refresh and try again.");
    expect(screen.getByRole("button", { name: "Edit Personal Workspace" })).toBeDisabled();
  });

  it("saves a trimmed name, replaces the cached record, refreshes the dependent lists in order and closes", async () => {
    const user = userEvent.setup();
    let finishSave: (response: Response) => void = () => undefined;
    routes["PATCH /personal-workspace"] = () => new Promise((resolve) => (finishSave = resolve));
    const client = renderCard();
    const invalidated: unknown[] = [];
    const invalidate = client.invalidateQueries.bind(client);
    vi.spyOn(client, "invalidateQueries").mockImplementation(async (filters) => {
      invalidated.push(filters?.queryKey);
      return invalidate(filters);
    });

    await user.click(await screen.findByRole("button", { name: "Edit Personal Workspace" }, { timeout: 2000 }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Edit Personal Workspace" })).toBeEnabled());
    const dialog = screen.getByRole("dialog", { name: "Personal Workspace" });
    const name = within(dialog).getByLabelText("Workspace Name");
    expect(name).toHaveValue("Home Jobs");

    await user.clear(name);
    await user.type(name, "   ");
    expect(within(dialog).getByRole("button", { name: "Save" })).toBeDisabled();

    await user.clear(name);
    await user.type(name, "  Side Jobs  ");
    await user.click(within(dialog).getByRole("button", { name: "Save" }));
    expect(within(dialog).getByRole("button", { name: "Saving…" })).toBeDisabled();
    expect(within(dialog).getByRole("button", { name: "Cancel" })).toBeDisabled();
    expect(requests.at(-1)).toMatchObject({ key: "PATCH /personal-workspace", body: { name: "Side Jobs", color: "#112233" } });

    await act(async () => finishSave(json(200, { name: "Side Jobs", color: "#112233" })));
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(screen.getByRole("heading", { name: "Side Jobs" })).toBeInTheDocument();
    expect(client.getQueryData(["personal-workspace", "token-ann"])).toEqual({ name: "Side Jobs", color: "#112233" });
    expect(invalidated).toEqual([["calendar"], ["businesses"], ["contacts"]]);
  });

  it("shows the service's message when the save fails and keeps the dialog and the record", async () => {
    const user = userEvent.setup();
    routes["PATCH /personal-workspace"] = () =>
      json(422, { detail: [{ loc: ["body", "name"], type: "string_too_long", msg: "Name must be at most 80 characters" }] });
    renderCard();
    const edit = await screen.findByRole("button", { name: "Edit Personal Workspace" });
    await waitFor(() => expect(edit).toBeEnabled());
    await user.click(edit);
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Name: Name must be at most 80 characters");
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Home Jobs" })).toBeInTheDocument();
  });
});

describe("usePersonalWorkspace", () => {
  function Probe() {
    const { workspace } = usePersonalWorkspace();
    return <p>workspace: {workspace.name}</p>;
  }

  it("never shows the previous user's record after another sign-in", async () => {
    routes["GET /personal-workspace"] = (init) =>
      (init.headers as Record<string, string>).Authorization === "Bearer token-ann"
        ? json(200, { name: "Ann's", color: "#111111" })
        : new Promise<Response>(() => undefined);
    render(
      <QueryClientProvider client={new QueryClient()}>
        <Probe />
      </QueryClientProvider>,
    );
    expect(await screen.findByText("workspace: Ann's")).toBeInTheDocument();
    act(() => useAuthStore.setState({ token: "token-bob" }));
    expect(screen.getByText("workspace: Personal")).toBeInTheDocument();
  });
});
