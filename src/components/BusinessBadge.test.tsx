import { render, screen } from "@testing-library/react";
import { BusinessBadge } from "./BusinessBadge";

const business = { name: "North Ridge Builders", color: "#28534f", icon: "NR" };

describe("BusinessBadge", () => {
  it("renders nothing without a business", () => {
    const { container } = render(<BusinessBadge business={null} />);
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    [false, "North Ridge Builders"],
    [true, "NR"],
  ])("compact %s shows %s, with the full name as tooltip and a dot in the business colour", (compact, shown) => {
    const { container } = render(<BusinessBadge business={business} compact={compact} />);
    const badge = screen.getByTitle("North Ridge Builders");
    expect(badge).toHaveTextContent(shown);
    expect(container.querySelector<HTMLElement>("[data-business-color]")!.style.backgroundColor).toBe("rgb(40, 83, 79)");
  });
});
