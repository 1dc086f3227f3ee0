import { useState } from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import { ColorPicker } from "./ColorPicker";

function BrandColor({ onPick }: { onPick: (color: string) => void }) {
  const [color, setColor] = useState("#28534f");
  return (
    <ColorPicker
      value={color}
      label="Brand Color"
      description="Shown beside the business name."
      onChange={(next) => {
        onPick(next);
        setColor(next);
      }}
    />
  );
}

describe("ColorPicker", () => {
  it("is a colour input named by its label, described by its description, reporting every change", () => {
    const onPick = vi.fn();
    render(<BrandColor onPick={onPick} />);
    const input = screen.getByLabelText("Brand Color");
    expect(input).toHaveAttribute("type", "color");
    expect(input).toHaveValue("#28534f");
    expect(input).toHaveAccessibleDescription("Shown beside the business name.");

    fireEvent.input(input, { target: { value: "#b86f43" } });

    expect(onPick).toHaveBeenCalledWith("#b86f43");
    expect(input).toHaveValue("#b86f43");
  });

  it("is labelled Color by default and has no description unless given", () => {
    render(<ColorPicker value="#000000" onChange={() => {}} />);
    const input = screen.getByLabelText("Color");
    expect(input).not.toHaveAttribute("aria-describedby");
  });
});
