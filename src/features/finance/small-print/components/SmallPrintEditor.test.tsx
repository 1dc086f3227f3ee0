import { useState } from "react";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { SmallPrintEditor } from "./SmallPrintEditor";

const MESSAGES = [
  { id: 1, title: "Net 30", body: "Payment is due within 30 days." },
  { id: 2, title: "Deposit", body: "A deposit is due." },
];

function Harness({ initial }: { initial: string }) {
  const [text, setText] = useState(initial);
  return <SmallPrintEditor businessId={2} value={text} onChange={setText} />;
}

function renderEditor({
  initial = "",
  messages = () => json(200, MESSAGES),
  save = () => json(201, { id: 3, title: "Terms", body: "Net 15." }),
} = {}) {
  const posted: unknown[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    if ((init.method ?? "GET") === "POST") {
      posted.push(JSON.parse(String(init.body)));
      return save();
    }
    return String(input).endsWith("/finance/businesses/2/messages") ? messages() : json(404, {});
  });
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <Harness initial={initial} />
    </QueryClientProvider>,
  );
  return posted;
}

const selection = () => screen.getByRole("combobox", { name: "Saved Messages" });
const text = () => screen.getByRole("textbox", { name: "Small Print" });

afterEach(() => vi.restoreAllMocks());

describe("SmallPrintEditor", () => {
  it("fills the text from a picked message and turns back to Custom Message on an edit", async () => {
    renderEditor();
    await screen.findByRole("option", { name: "Net 30" });
    await userEvent.selectOptions(selection(), "1");
    expect(text()).toHaveValue("Payment is due within 30 days.");
    expect(selection()).toHaveValue("1");
    await userEvent.type(text(), "!");
    expect(selection()).toHaveValue("");
  });

  it("saves the trimmed name and text, keeps the typed text, and waits for both before it allows saving", async () => {
    const posted = renderEditor({ initial: "  Net 15.  " });
    await userEvent.click(screen.getByText("Save As A Message"));
    const save = screen.getByRole("button", { name: "Save Message" });
    await userEvent.type(screen.getByRole("textbox", { name: "Message Name" }), "   ");
    expect(save).toBeDisabled();
    await userEvent.type(screen.getByRole("textbox", { name: "Message Name" }), "Terms ");
    await userEvent.click(save);
    expect(await screen.findByText("Message saved.")).toBeInTheDocument();
    expect(posted).toEqual([{ title: "Terms", body: "Net 15." }]);
    expect(text()).toHaveValue("  Net 15.  ");
    expect(selection()).toHaveValue("");
  });

  it("lets the user type when the messages cannot be loaded and shows a failed save", async () => {
    renderEditor({
      initial: "x",
      messages: () => json(500, { detail: "Down." }),
      save: () => json(403, { detail: "Only an administrator can change estimates and billing." }),
    });
    expect(
      await screen.findByText("Saved messages could not be loaded. You can still type your small print."),
    ).toBeInTheDocument();
    await userEvent.type(text(), "y");
    expect(text()).toHaveValue("xy");
    await userEvent.click(screen.getByText("Save As A Message"));
    await userEvent.type(screen.getByRole("textbox", { name: "Message Name" }), "T");
    await userEvent.click(screen.getByRole("button", { name: "Save Message" }));
    await waitFor(() =>
      expect(screen.getAllByRole("alert").at(-1)).toHaveTextContent("Only an administrator can change estimates and billing."),
    );
  });
});
