import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { ClassCodeSettings } from "./ClassCodeSettings";

const business = (id: number, name: string, tracking: boolean) => ({ id, name, workers_comp_tracking_enabled: tracking });
const code = (id: number, businessId: number, text: string, description: string, active = true) => ({
  id,
  business_id: businessId,
  code: text,
  description,
  is_active: active,
});

describe("ClassCodeSettings", () => {
  let codes: Record<number, ReturnType<typeof code>[]>;
  let sent: Array<{ key: string; search: string; body: unknown }>;
  let refuse: string | null;
  beforeEach(() => {
    sent = [];
    refuse = null;
    codes = {
      2: [code(1, 2, "5403", "Carpentry"), code(2, 2, "5022", "Masonry", false)],
      5: [code(3, 5, "8810", "Clerical"), code(4, 5, "5551", "Roofing")],
    };
    useAuthStore.setState({ token: "token-dana" });
    vi.stubGlobal(
      "fetch",
      vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
        const key = routeKey(input, init);
        const url = new URL(String(input));
        if (key === "GET /businesses") {
          return json(200, {
            businesses: [business(2, "Summit Roofing Co.", true), business(5, "Harbor Marine", false)],
            primary_business_id: 5,
            active_business_id: 2,
          });
        }
        if (key === "GET /timekeeping/class-codes") return json(200, codes[Number(url.searchParams.get("business_id"))]);
        sent.push({ key, search: url.search, body: init.body ? JSON.parse(String(init.body)) : undefined });
        if (refuse) return json(409, { detail: refuse });
        return json(201, {});
      }),
    );
  });
  afterEach(() => vi.unstubAllGlobals());

  const renderSection = () =>
    render(
      <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
        <ClassCodeSettings
          renderSection={(content, status) => (
            <section>
              <p data-testid="chip">{status}</p>
              {content}
            </section>
          )}
        />
      </QueryClientProvider>,
    );

  it("starts on the primary business, lists active codes only and follows a change of business", async () => {
    renderSection();
    await waitFor(() => expect(screen.getByTestId("chip")).toHaveTextContent("Disabled · 2 active codes"));
    expect(screen.getByLabelText("Business for class codes")).toHaveValue("5");
    await userEvent.selectOptions(screen.getByLabelText("Business for class codes"), "2");
    await waitFor(() => expect(screen.getByTestId("chip")).toHaveTextContent("Enabled · 1 active code"));
    expect(screen.getByText("5403 — Carpentry")).toBeInTheDocument();
    expect(screen.queryByText(/Masonry/)).toBeNull();
    expect(screen.getByLabelText("Enable Workers’ Comp class-code tracking")).toBeChecked();
  });

  it("adds a trimmed code, empties the form and keeps typed texts after a refusal", async () => {
    renderSection();
    const form = await screen.findByRole("form", { name: "Add class code" });
    const add = within(form).getByRole("button", { name: "Add class code" });
    await userEvent.type(within(form).getByLabelText("Code"), "   ");
    await userEvent.type(within(form).getByLabelText("Description"), "Painting");
    expect(add).toBeDisabled();

    refuse = "This business already has that class code.";
    await userEvent.clear(within(form).getByLabelText("Code"));
    await userEvent.type(within(form).getByLabelText("Code"), " 5474 ");
    await userEvent.click(add);
    expect(await within(form).findByRole("alert")).toHaveTextContent(refuse);
    expect(within(form).getByLabelText("Code")).toHaveValue(" 5474 ");

    refuse = null;
    await userEvent.click(add);
    expect(await within(form).findByText("Class code added.")).toBeInTheDocument();
    expect(within(form).getByLabelText("Code")).toHaveValue("");
    expect(within(form).getByLabelText("Description")).toHaveValue("");
    expect(sent.at(-1)).toEqual({
      key: "POST /timekeeping/class-codes",
      search: "?business_id=5",
      body: { code: "5474", description: "Painting" },
    });
  });

  it("deletes a code only after the inline confirmation", async () => {
    renderSection();
    await userEvent.click(await screen.findByText("8810 — Clerical"));
    const form = screen.getByRole("form", { name: "Edit class code 8810" });
    await userEvent.click(within(form).getByRole("button", { name: "Delete class code" }));
    expect(within(form).getByText("Delete 8810? Recorded shifts and their history will be preserved.")).toBeInTheDocument();
    await userEvent.click(within(form).getByRole("button", { name: "Cancel" }));
    expect(sent).toEqual([]);
    await userEvent.click(within(form).getByRole("button", { name: "Delete class code" }));
    codes[5] = [code(3, 5, "8810", "Clerical", false), code(4, 5, "5551", "Roofing")];
    await userEvent.click(within(form).getByRole("button", { name: "Confirm deletion" }));
    await waitFor(() => expect(screen.getByTestId("chip")).toHaveTextContent("Disabled · 1 active code"));
    expect(sent).toEqual([{ key: "DELETE /timekeeping/class-codes/3", search: "", body: undefined }]);
    expect(screen.queryByText("8810 — Clerical")).toBeNull();
  });

  it("reports a list that cannot be read", async () => {
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => json(500, { detail: "down" })),
    );
    renderSection();
    expect(await screen.findByText("Unable to load class codes. Please refresh.")).toBeInTheDocument();
    expect(screen.getByTestId("chip")).toHaveTextContent("Status unavailable");
  });
});
