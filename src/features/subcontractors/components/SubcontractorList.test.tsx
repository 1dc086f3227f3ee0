import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { makeSubcontractor } from "../lib/testRecords";
import { SubcontractorList } from "./SubcontractorList";

describe("subcontractor list", () => {
  it("draws a long register a page at a time", async () => {
    const user = userEvent.setup();
    const register = Array.from({ length: 230 }, (_, index) =>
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
    expect(screen.getByRole("heading", { name: /Subcontractor List/ })).toHaveTextContent("230");
    expect(screen.getAllByRole("listitem")).toHaveLength(100);
    await user.click(screen.getByRole("button", { name: "Show 100 more of 130" }));
    await user.click(screen.getByRole("button", { name: "Show 30 more of 30" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(230);
    expect(screen.queryByRole("button", { name: /more of/ })).not.toBeInTheDocument();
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
