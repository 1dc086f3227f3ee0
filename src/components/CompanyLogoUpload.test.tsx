import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { CompanyLogoUpload } from "./CompanyLogoUpload";
import { base64DecodedBytes, LOGO_MAX_FILE_BYTES, prepareCompanyLogo } from "@/lib/companyLogo";

const file = (type: string, size: number) => {
  const chosen = new File(["x"], "logo", { type });
  Object.defineProperty(chosen, "size", { value: size });
  return chosen;
};

describe("company logo", () => {
  it.each([
    ["a GIF whatever its size", file("image/gif", 10), "Choose a PNG or JPG image."],
    ["a WebP", file("image/webp", 10), "Choose a PNG or JPG image."],
    ["a PNG one byte over 5 MB", file("image/png", LOGO_MAX_FILE_BYTES + 1), "Choose an image no larger than 5 MB."],
    ["an empty JPEG", file("image/jpeg", 0), "Choose an image no larger than 5 MB."],
  ])("refuses %s", async (_name, chosen, message) => {
    await expect(prepareCompanyLogo(chosen)).rejects.toThrow(message);
  });

  it("counts the bytes a Base64 text decodes to", () => {
    expect([base64DecodedBytes("QUJD"), base64DecodedBytes("QUI="), base64DecodedBytes("QQ==")]).toEqual([3, 2, 1]);
  });

  it("shows a refusal, and Remove Logo hands over the empty text", async () => {
    const onChange = vi.fn();
    const { rerender } = render(<CompanyLogoUpload value="" onChange={onChange} />);
    await userEvent.upload(screen.getByLabelText("Choose Company Logo"), file("image/png", LOGO_MAX_FILE_BYTES + 1), {
      applyAccept: false,
    });
    expect(await screen.findByRole("alert")).toHaveTextContent("Choose an image no larger than 5 MB.");
    expect(onChange).not.toHaveBeenCalled();
    rerender(<CompanyLogoUpload value="data:image/png;base64,QUJD" onChange={onChange} />);
    expect(screen.getByRole("button", { name: "Change Logo" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Remove Logo" }));
    expect(onChange).toHaveBeenCalledWith("");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
