import { render, screen } from "@testing-library/react";
import { FullPageLoader } from "./FullPageLoader";

describe("FullPageLoader", () => {
  it("shows the label below the spinner only when one is given", () => {
    const { rerender } = render(<FullPageLoader label="Signing you in…" />);
    expect(screen.getByRole("status")).toHaveTextContent("Signing you in…");
    rerender(<FullPageLoader />);
    expect(screen.getByRole("status")).toHaveTextContent("");
  });
});
