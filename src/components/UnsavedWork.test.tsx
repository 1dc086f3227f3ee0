import { useState } from "react";
import { createMemoryRouter, Link, RouterProvider } from "react-router";
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { titleCase, UnsavedWorkGuard } from "./UnsavedWork";

function ReportForm() {
  const [text, setText] = useState("");
  return (
    <main>
      <Link to="/app/reports">All Reports</Link>
      <label>
        Notes <textarea value={text} onChange={(event) => setText(event.target.value)} />
      </label>
      <UnsavedWorkGuard dirty={text !== ""} />
    </main>
  );
}

function renderForm() {
  const router = createMemoryRouter(
    [
      { path: "/app/reports/new", element: <ReportForm /> },
      { path: "/app/reports", element: <h1>Reports</h1> },
    ],
    { initialEntries: ["/app/reports/new"] },
  );
  render(<RouterProvider router={router} />);
  return router;
}

describe("UnsavedWorkGuard", () => {
  it("lets a clean form go without asking", async () => {
    const user = userEvent.setup();
    const router = renderForm();
    await user.click(screen.getByRole("link", { name: "All Reports" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(router.state.location.pathname).toBe("/app/reports");
  });

  it("holds the navigation of a dirty form; Keep Editing stays with the input intact", async () => {
    const user = userEvent.setup();
    const router = renderForm();
    await user.type(screen.getByLabelText("Notes"), "Poured footing");

    await user.click(screen.getByRole("link", { name: "All Reports" }));

    const prompt = screen.getByRole("alertdialog", { name: "Unsaved Work" });
    expect(prompt).toHaveTextContent("Your work has not been saved or sent. Keep editing, or leave and discard it.");
    expect(router.state.location.pathname).toBe("/app/reports/new");

    await user.click(screen.getByRole("button", { name: "Keep Editing" }));

    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(router.state.location.pathname).toBe("/app/reports/new");
    expect(screen.getByLabelText("Notes")).toHaveValue("Poured footing");
  });

  it("completes the held navigation with Leave Without Saving", async () => {
    const user = userEvent.setup();
    const router = renderForm();
    await user.type(screen.getByLabelText("Notes"), "x");
    await user.click(screen.getByRole("link", { name: "All Reports" }));

    await user.click(screen.getByRole("button", { name: "Leave Without Saving" }));

    expect(router.state.location.pathname).toBe("/app/reports");
    expect(screen.getByRole("heading", { name: "Reports" })).toBeInTheDocument();
  });

  it("asks the platform before unloading only while the form is dirty", async () => {
    const user = userEvent.setup();
    renderForm();
    const unload = () => {
      const event = new Event("beforeunload", { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(unload()).toBe(false);

    await user.type(screen.getByLabelText("Notes"), "x");
    expect(unload()).toBe(true);

    fireEvent.change(screen.getByLabelText("Notes"), { target: { value: "" } });
    expect(unload()).toBe(false);
  });

  it("releases the unload prompt when the form goes away", async () => {
    const user = userEvent.setup();
    const router = renderForm();
    await user.type(screen.getByLabelText("Notes"), "x");
    await user.click(screen.getByRole("link", { name: "All Reports" }));
    await user.click(screen.getByRole("button", { name: "Leave Without Saving" }));
    expect(router.state.location.pathname).toBe("/app/reports");

    const event = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
  });
});

describe("titleCase", () => {
  it.each([
    ["it’s a dog's life", "It’s A Dog's Life"],
    ["mary-jane", "Mary-Jane"],
    ["o’neil-smith 3rd ave", "O’neil-Smith 3rd Ave"],
    ["already UPPER case", "Already UPPER Case"],
    ["élan vital/über (draft)", "Élan Vital/Über (Draft)"],
    ["", ""],
    ["  two  spaces", "  Two  Spaces"],
  ])("%j becomes %j", (input, expected) => {
    expect(titleCase(input)).toBe(expected);
  });
});
