// @vitest-environment node
import {
  announcementFormReducer,
  announcementRequest,
  audienceSummary,
  canSubmitAnnouncement,
  initialAnnouncementForm,
  reviewLine,
  type AnnouncementFormAction,
  type AnnouncementFormState,
} from "./announcementForm";
import { newSubmissionId } from "./submissionId";

describe("audience summary", () => {
  it.each([
    ["customers", 1, "1 selected customer(s)"],
    ["customers", 3, "3 selected customer(s)"],
    ["all", 0, "all customers"],
    ["all", 2, "all customers"],
  ] as const)("%s with %i chosen: %s", (target, count, expected) => {
    expect(audienceSummary(target, count)).toBe(expected);
  });

  it("names title, type and audience in the review line", () => {
    expect(reviewLine({ title: " Storm prep", category: "security", target: "customers", customerIds: [4] })).toBe(
      "Ready to send “ Storm prep” as a security notice to 1 selected customer(s). Confirm to save the announcement and recipient history.",
    );
  });
});

describe("what may be submitted", () => {
  const filled = { title: "Title", body: "Message", target: "customers" as const, customerIds: [1] };
  it.each([
    ["a complete form", {}, true],
    ["a title of blanks only", { title: "   " }, false],
    ["a message of blanks only", { body: "\n \t" }, false],
    ["no customer chosen", { customerIds: [] }, false],
    ["no customer chosen, all customers", { customerIds: [], target: "all" as const }, true],
  ])("%s", (_name, change, expected) => {
    expect(canSubmitAnnouncement({ ...filled, ...change })).toBe(expected);
  });
});

describe("the submission id through review and send", () => {
  const start = (): AnnouncementFormState => ({
    ...initialAnnouncementForm("id-0"),
    title: "Title",
    body: "Body",
    customerIds: [7],
  });

  it.each<[string, AnnouncementFormAction[], Partial<AnnouncementFormState>]>([
    ["review keeps the id", [{ type: "review" }], { submissionId: "id-0", reviewing: true, saved: false }],
    [
      "a change of type under review ends it with a new id",
      [{ type: "review" }, { type: "edit", edit: { category: "billing" }, submissionId: "id-1" }],
      { submissionId: "id-1", reviewing: false, category: "billing" },
    ],
    [
      "a title change ends the review",
      [{ type: "review" }, { type: "edit", edit: { title: "Other" }, submissionId: "id-1" }],
      { submissionId: "id-1", reviewing: false },
    ],
    [
      "ticking a customer appends it",
      [{ type: "edit", edit: { toggleCustomer: 3 }, submissionId: "id-1" }],
      { customerIds: [7, 3] },
    ],
    ["unticking removes it", [{ type: "edit", edit: { toggleCustomer: 7 }, submissionId: "id-1" }], { customerIds: [] }],
    [
      "switching to all keeps the ticks",
      [{ type: "edit", edit: { target: "all" }, submissionId: "id-1" }],
      { target: "all", customerIds: [7] },
    ],
    [
      "a successful send empties title and message, keeps audience and type, makes a new id",
      [
        { type: "edit", edit: { category: "security" }, submissionId: "id-1" },
        { type: "review" },
        { type: "sent", submissionId: "id-2" },
      ],
      {
        title: "",
        body: "",
        category: "security",
        customerIds: [7],
        target: "customers",
        submissionId: "id-2",
        reviewing: false,
        saved: true,
      },
    ],
    [
      "the next change takes the saved line away",
      [
        { type: "review" },
        { type: "sent", submissionId: "id-1" },
        { type: "edit", edit: { title: "Next" }, submissionId: "id-2" },
      ],
      { saved: false, reviewing: false },
    ],
  ])("%s", (_name, actions, expected) => {
    expect(actions.reduce(announcementFormReducer, start())).toMatchObject(expected);
  });

  it("a failed send leaves the reviewed form, so confirming again sends the same id", () => {
    const reviewed = announcementFormReducer(start(), { type: "review" });
    // Nothing is dispatched on failure: the request is built from the same state again.
    expect(announcementRequest(reviewed)).toEqual(announcementRequest(reviewed));
    expect(announcementRequest(reviewed).submission_id).toBe("id-0");
  });

  it("sends chosen ids only for chosen customers, and title and message exactly as typed", () => {
    const all = announcementFormReducer(
      { ...start(), title: " Lead ", body: "a\nb " },
      { type: "edit", edit: { target: "all" }, submissionId: "id-1" },
    );
    expect(announcementRequest(all)).toEqual({
      submission_id: "id-1",
      title: " Lead ",
      body: "a\nb ",
      category: "optional",
      target: "all",
      customer_ids: [],
    });
    const back = announcementFormReducer(all, { type: "edit", edit: { target: "customers" }, submissionId: "id-2" });
    expect(announcementRequest(back).customer_ids).toEqual([7]);
  });
});

describe("newSubmissionId", () => {
  const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

  it("uses the runtime's randomUUID where there is one", () => {
    expect(newSubmissionId({ randomUUID: () => "from-runtime", getRandomValues: (array) => array })).toBe("from-runtime");
  });

  it.each([
    ["all zero bytes", 0x00],
    ["all one bytes", 0xff],
  ])("builds a version 4 UUID from getRandomValues without randomUUID: %s", (_name, fill) => {
    const id = newSubmissionId({
      getRandomValues: <T extends ArrayBufferView | null>(array: T) => ((array as unknown as Uint8Array).fill(fill), array),
    });
    expect(id).toMatch(UUID_V4);
  });

  it("never falls back to Math.random and differs from call to call", () => {
    const random = vi.spyOn(Math, "random");
    const source = { getRandomValues: crypto.getRandomValues.bind(crypto) };
    const ids = new Set(Array.from({ length: 50 }, () => newSubmissionId(source)));
    expect(ids.size).toBe(50);
    expect(random).not.toHaveBeenCalled();
    expect(() => newSubmissionId({} as never)).toThrow();
    random.mockRestore();
  });
});
