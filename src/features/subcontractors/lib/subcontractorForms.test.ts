import { documentUndoBody, paymentUndoBody } from "@/records/subcontractors";
import { makePayment, makeSubcontractor } from "./testRecords";
import {
  EMPTY_DOCUMENT_FORM,
  detailsBody,
  detailsFormValues,
  documentBody,
  newSubcontractorBody,
  paymentBody,
  paymentChangesBody,
  paymentEditValues,
  restoreTyped,
} from "./subcontractorForms";

describe("details body", () => {
  const record = makeSubcontractor({
    license_expiration: "2027-02-01",
    general_liability_expires: "2026-12-01",
    primary_contact: "Ann",
    notes: "Line one\nLine two",
  });

  it("trims text, sends empty text as null and a waived expiry as null", () => {
    const values = {
      ...detailsFormValues(record),
      business_id: "3",
      company_name: "  Acme Electric LLC ",
      primary_contact: "   ",
      phone: " 555-0100 ",
      license_waived: true,
      general_liability_expires: " ",
    };
    expect(detailsBody(values)).toEqual({
      business_id: 3,
      company_name: "Acme Electric LLC",
      trade: "electrical",
      status: "active",
      primary_contact: null,
      phone: "555-0100",
      email: null,
      address: null,
      license_number: null,
      license_expiration: null,
      general_liability_expires: null,
      workers_compensation_expires: null,
      w9_received: false,
      general_liability_waived: false,
      workers_compensation_waived: false,
      license_waived: true,
      w9_waived: false,
      notes: "Line one\nLine two",
    });
    // The date stays in the form while waived, and is sent again once the waiver is cleared.
    expect(values.license_expiration).toBe("2027-02-01");
    expect(detailsBody({ ...values, license_waived: false }).license_expiration).toBe("2027-02-01");
  });

  it("builds a new subcontractor with no dates, no waivers and no W-9", () => {
    const body = newSubcontractorBody(4, "  Bolt Co ", "other");
    expect(body).toMatchObject({
      business_id: 4,
      company_name: "Bolt Co",
      trade: "other",
      status: "active",
      preferred: false,
      is_archived: false,
    });
    expect(Object.keys(body)).toHaveLength(20);
    expect(body).not.toHaveProperty("archived_at");
  });
});

describe("documents", () => {
  it.each([
    [{ ...EMPTY_DOCUMENT_FORM, title: "  " }, null],
    [
      { type: "w9", title: " W-9 2026 ", link: " ", expiration: "" },
      { document_type: "w9", title: "W-9 2026", file_url: null, issue_date: null, expiration_date: null, notes: null },
    ],
    [
      { type: "license", title: "License", link: " Office drawer 2 ", expiration: "2027-01-31" },
      {
        document_type: "license",
        title: "License",
        file_url: "Office drawer 2",
        issue_date: null,
        expiration_date: "2027-01-31",
        notes: null,
      },
    ],
  ])("%j", (values, expected) => {
    expect(documentBody(values)).toEqual(expected);
  });
});

describe("payments", () => {
  const form = { date: "2026-06-01", amount: "", project: "", method: "", checkNumber: "" };

  it.each([["0"], ["-5"], [""], ["abc"], ["Infinity"]])("the add form sends nothing for the amount %j", (amount) => {
    expect(paymentBody({ ...form, amount }, 2)).toBeNull();
  });

  it("adds with the subcontractor's business and the chosen project", () => {
    expect(paymentBody({ ...form, amount: "1250.5", project: "12", method: " Check ", checkNumber: " 1001 " }, 2)).toEqual({
      business_id: 2,
      project_id: 12,
      payment_date: "2026-06-01",
      amount: 1250.5,
      payment_method: "Check",
      check_number: "1001",
      notes: null,
    });
  });

  it("edits from the payment as read, accepting 0 and refusing a negative amount or an empty date", () => {
    const payment = makePayment({ amount: 300, project_id: 77, project_name: "Other Shop Job", notes: "Final" });
    const values = paymentEditValues(payment);
    expect(values).toEqual({ date: "2026-03-05", amount: "300", project: "77", method: "", checkNumber: "", notes: "Final" });
    expect(paymentEditValues(makePayment({ amount: 1250.5 })).amount).toBe("1250.5");
    expect(paymentChangesBody({ ...values, amount: "0" }, payment.updated_at)).toEqual({
      project_id: 77,
      payment_date: "2026-03-05",
      amount: 0,
      payment_method: null,
      check_number: null,
      notes: "Final",
      expected_updated_at: "2026-03-05T10:00:00Z",
    });
    expect(paymentChangesBody({ ...values, amount: "-1" }, "x")).toBeNull();
    expect(paymentChangesBody({ ...values, amount: " " }, "x")).toBeNull();
    expect(paymentChangesBody({ ...values, date: "" }, "x")).toBeNull();
  });

  it("brings back typed values a failed add emptied, unless new ones were typed", () => {
    const typed = { ...form, amount: "100", method: "Cash" };
    const emptied = { ...typed, amount: "", method: "" };
    expect(restoreTyped(emptied, emptied, typed)).toEqual(typed);
    expect(restoreTyped({ ...emptied, amount: "7" }, emptied, typed)).toEqual({ ...typed, amount: "7" });
  });
});

describe("undo bodies", () => {
  it("post a deleted payment again without its own ids, names and instants", () => {
    const payment = makePayment({ project_id: 9, project_name: "Deck", payment_method: "ACH", check_number: "7", notes: "n" });
    expect(paymentUndoBody(payment)).toEqual({
      business_id: 2,
      project_id: 9,
      payment_date: "2026-03-05",
      amount: 1250.5,
      payment_method: "ACH",
      check_number: "7",
      notes: "n",
    });
  });

  it("post a deleted document again without its ids and instants", () => {
    expect(
      documentUndoBody({
        id: 3,
        subcontractor_id: 1,
        document_type: "contract",
        title: "Master agreement",
        file_url: "https://files.example/a.pdf",
        issue_date: "2026-01-02",
        expiration_date: null,
        notes: "signed",
        created_at: "a",
        updated_at: "b",
      }),
    ).toEqual({
      document_type: "contract",
      title: "Master agreement",
      file_url: "https://files.example/a.pdf",
      issue_date: "2026-01-02",
      expiration_date: null,
      notes: "signed",
    });
  });
});
