import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { makeSubcontractor } from "../lib/testRecords";
import { LIST_PAGE_SIZE, SubcontractorList } from "./SubcontractorList";

describe("subcontractor list", () => {
  it("draws a long register a page at a time", async () => {
    const user = userEvent.setup();
    const register = Array.from({ length: 130 }, (_, index) =>
      makeSubcontractor({ id: index + 1, company_name: `Sub ${index + 1}` }),
    );
    render(
      <SubcontractorList
        subcontractors={register}
        shownId={1}
        showArchived={false}
        businessesById={new Map()}
        onSelect={() => {}}
      />,
    );
    expect(screen.getByRole("heading", { name: /Subcontractor List/ })).toHaveTextContent("130");
    expect(screen.getAllByRole("listitem")).toHaveLength(LIST_PAGE_SIZE);
    await user.click(screen.getByRole("button", { name: "Show 50 more of 80" }));
    await user.click(screen.getByRole("button", { name: "Show 30 more of 30" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(130);
    expect(screen.queryByRole("button", { name: /more of/ })).not.toBeInTheDocument();
  });

  it("redraws a row whose record changed and moves the highlight, with the same select handler", () => {
    const onSelect = () => {};
    const first = makeSubcontractor({ id: 1, company_name: "Alder Electric", general_liability_expires: null });
    const second = makeSubcontractor({ id: 2, company_name: "Birch Plumbing" });
    const list = (subcontractors: ReturnType<typeof makeSubcontractor>[], shownId: number) => (
      <SubcontractorList
        subcontractors={subcontractors}
        shownId={shownId}
        showArchived={false}
        businessesById={new Map()}
        onSelect={onSelect}
      />
    );
    const { rerender } = render(list([first, second], 1));
    const row = (name: RegExp) => screen.getByRole("button", { name });
    expect(row(/Alder Electric/)).toHaveAttribute("aria-current", "true");
    expect(row(/Alder Electric/)).toHaveTextContent("GL: Expired");

    // A refetch: the unchanged record keeps its object, the changed one is new.
    rerender(list([{ ...first, company_name: "Alder Electric West", general_liability_waived: true }, second], 2));
    expect(row(/Alder Electric West/)).toHaveTextContent("GL: Waived / N/A");
    expect(row(/Alder Electric West/)).not.toHaveAttribute("aria-current");
    expect(row(/Birch Plumbing/)).toHaveAttribute("aria-current", "true");
  });

  it("says when nothing is listed", () => {
    const { rerender } = render(
      <SubcontractorList
        subcontractors={[]}
        shownId={null}
        showArchived={false}
        businessesById={new Map()}
        onSelect={() => {}}
      />,
    );
    expect(screen.getByText("No subcontractors yet.")).toBeInTheDocument();
    rerender(
      <SubcontractorList subcontractors={[]} shownId={null} showArchived businessesById={new Map()} onSelect={() => {}} />,
    );
    expect(screen.getByText("No archived subcontractors yet.")).toBeInTheDocument();
  });
});
