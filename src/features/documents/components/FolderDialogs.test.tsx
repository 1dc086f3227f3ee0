import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import { json, routeKey } from "@/test/fakeApi";
import type { DocumentFolder } from "../api/documentsApi";
import { FolderAccessDialog } from "./FolderDialogs";

const person = (number: number, fields: Partial<WorkspaceUser> = {}): WorkspaceUser => ({
  id: `user-${number}`,
  tenant_user_id: 1000 + number,
  email: `worker${number}@example.test`,
  full_name: `Worker ${String(number).padStart(3, "0")}`,
  role: "member",
  is_owner: false,
  is_foreman: false,
  is_active: number % 10 !== 0,
  is_current_user: false,
  ...fields,
});

// The owner and a user without a workspace number are never offered; 250 people are, every tenth inactive.
const USERS = [
  person(0, { full_name: "Dana Demo", is_owner: true, is_current_user: true }),
  person(999, { full_name: "Pending Invite", tenant_user_id: null }),
  ...Array.from({ length: 250 }, (_, index) => person(index + 1)),
];

beforeEach(() => {
  useAuthStore.setState({ token: "token-folders" });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit = {}) =>
      routeKey(input, init) === "GET /auth/users" ? json(200, USERS) : json(404, { detail: "Not found" }),
    ),
  );
});
afterEach(() => vi.unstubAllGlobals());

function renderDialog(allowed: number[]) {
  const onSave = vi.fn();
  const folder: DocumentFolder = { id: 7, name: "Safety", document_count: 2, restricted: true, allowed_user_ids: allowed };
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <FolderAccessDialog folder={folder} saving={false} error="" onClose={() => {}} onSave={onSave} />
    </QueryClientProvider>,
  );
  return { onSave, user: userEvent.setup() };
}

describe("folder access dialog", () => {
  it("draws a hundred people at a time and sends every chosen person, drawn or not", async () => {
    // Worker 183 was given the folder before; the dialog opens on the first page only.
    const { onSave, user } = renderDialog([1183]);
    const people = await screen.findByRole("group", { name: "People" });
    await within(people).findByLabelText("Worker 001");
    expect(within(people).getAllByRole("checkbox")).toHaveLength(100);
    expect(within(people).getByLabelText("Worker 010 (Inactive)")).not.toBeChecked();
    expect(within(people).queryByLabelText("Dana Demo")).toBeNull();
    expect(within(people).queryByLabelText("Pending Invite")).toBeNull();
    expect(within(people).queryByLabelText("Worker 183")).toBeNull();

    await user.click(within(people).getByLabelText("Worker 005"));
    const save = screen.getByRole("button", { name: "Save Access" });
    await user.click(save);
    expect(onSave).toHaveBeenLastCalledWith([1183, 1005]);

    await user.click(within(people).getByRole("button", { name: "Show more (100 of 250)" }));
    expect(within(people).getAllByRole("checkbox")).toHaveLength(200);
    expect(within(people).getByLabelText("Worker 183")).toBeChecked();
    await user.click(within(people).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(within(people).getAllByRole("checkbox")).toHaveLength(250);
    expect(within(people).queryByRole("button", { name: /^Show more/ })).toBeNull();
    expect(within(people).getByLabelText("Worker 005")).toBeChecked();

    await user.click(within(people).getByLabelText("Worker 249"));
    await user.click(within(people).getByLabelText("Worker 250 (Inactive)"));
    await user.click(within(people).getByLabelText("Worker 183"));
    await user.click(save);
    expect(onSave).toHaveBeenLastCalledWith([1005, 1249, 1250]);
  });
});
