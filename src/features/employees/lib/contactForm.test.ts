// @vitest-environment node
import type { EmployeeContact } from "../api/employeeRecordApi";
import { contactBody, contactForm } from "./contactForm";

const STORED: EmployeeContact = {
  contact_email: null,
  phone: "555-0142",
  mailing_address: "1 Main St\nDenver",
  hire_date: "2025-03-01",
  emergency_contact_name: null,
  emergency_contact_phone: null,
};

describe("the contact form", () => {
  it("shows nulls as empty and a missing contact e-mail as the sign-in e-mail", () => {
    expect(contactForm(STORED, "casey@velmora.test")).toEqual({
      contact_email: "casey@velmora.test",
      phone: "555-0142",
      mailing_address: "1 Main St\nDenver",
      hire_date: "2025-03-01",
      emergency_contact_name: "",
      emergency_contact_phone: "",
    });
    expect(contactForm({ ...STORED, contact_email: "" }, "casey@velmora.test").contact_email).toBe("");
    expect(contactForm({ ...STORED, contact_email: "home@mail.test" }, "casey@velmora.test").contact_email).toBe(
      "home@mail.test",
    );
  });

  it("sends every field trimmed, an empty result as null", () => {
    const form = {
      ...contactForm(STORED, "sign-in@velmora.test"),
      phone: "  555-0199 ",
      mailing_address: " \n ",
      emergency_contact_name: " Jordan ",
    };
    expect(contactBody(form)).toEqual({
      contact_email: "sign-in@velmora.test",
      phone: "555-0199",
      mailing_address: null,
      hire_date: "2025-03-01",
      emergency_contact_name: "Jordan",
      emergency_contact_phone: null,
    });
    const blank = contactForm(STORED, "");
    for (const field of Object.keys(blank) as (keyof typeof blank)[]) blank[field] = "   ";
    expect(Object.values(contactBody(blank))).toEqual([null, null, null, null, null, null]);
  });
});
