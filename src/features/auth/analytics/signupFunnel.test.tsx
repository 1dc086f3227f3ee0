import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { ApiError } from "../../../lib/api";
import { CreateAccountPage } from "../account/CreateAccountPage";
import { SignupAttemptTracker, signupEventId } from "./signupAttemptTracker";
import { classifyRegistrationError } from "./useSignupFunnel";

vi.setConfig({ testTimeout: 20_000 });

interface AnalyticsEvent {
  event_type: string;
  event_id: string;
  properties: Record<string, unknown>;
}

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
let events: AnalyticsEvent[];
let registerAnswers: (() => Response | Promise<Response>)[];
let registerCalls: number;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  events = [];
  registerAnswers = [];
  registerCalls = 0;
  Element.prototype.scrollIntoView = vi.fn();
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const path = new URL(String(input)).pathname.replace(/^\/api\/v1/, "");
    if (path === "/analytics/events") {
      events.push(JSON.parse(String(init.body)));
      return json(202, { accepted: true });
    }
    if (path === "/auth/register") {
      registerCalls += 1;
      const answer = registerAnswers.shift();
      return answer ? answer() : json(201, { message: "ok" });
    }
    return json(404, { detail: "Not found" });
  });
});

afterEach(() => {
  vi.restoreAllMocks();
});

function renderSignUp() {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={["/signup"]}>
        <CreateAccountPage />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const ofType = (type: string) => events.filter((event) => event.event_type === type);
const types = () => events.map((event) => event.event_type);
const createButton = () => screen.getByRole("button", { name: /Create Account|Creating…/ });

async function type(label: string, value: string) {
  const user = userEvent.setup();
  const field = label === "Password" ? screen.getByLabelText("Password", { selector: "input" }) : screen.getByLabelText(label);
  await user.click(field);
  await user.paste(value);
  return user;
}

async function fillProfile() {
  await type("Name", "Ada Builder");
  await type("Company Name", "Ada Renovations");
  await type("Phone Number", "555 0100 22");
}

async function fillAll() {
  await fillProfile();
  await type("Email", "ada@example.com");
  return type("Password", "sturdy-beams-42");
}

function leavePage() {
  act(() => {
    window.dispatchEvent(new Event("pagehide"));
  });
}

describe("sign-up funnel on the page", () => {
  it("reports one attempt from page reached to a successful request, each under its own stable id", async () => {
    renderSignUp();
    await fillProfile();
    await waitFor(() => expect(ofType("signup_page_reached")).toHaveLength(1));
    expect(ofType("signup_form_interacted")).toHaveLength(0);
    expect(ofType("signup_started")).toHaveLength(0);

    const user = await fillAll();
    await user.click(createButton());
    await screen.findByText("Check your email to continue setting up your VELMORA account.");
    await waitFor(() => expect(ofType("signup_request_completed")).toHaveLength(1));

    expect(types()).toEqual(
      expect.arrayContaining([
        "signup_create_account_viewed",
        "signup_email_first_interaction",
        "signup_form_interacted",
        "signup_started",
        "signup_password_first_interaction",
        "signup_password_requirements_state",
        "signup_create_account_clicked",
        "signup_agreement_state",
        "signup_request_started",
      ]),
    );
    expect(ofType("signup_form_interacted")[0].properties).toMatchObject({
      field_category: "email",
      interaction_type: "pointer",
    });
    expect(ofType("signup_started")).toHaveLength(1);
    expect(ofType("signup_email_first_interaction")).toHaveLength(1);
    const attemptIds = new Set(events.map((event) => event.properties.signup_attempt_id));
    expect(attemptIds.size).toBe(1);
    expect(events.every((event) => event.properties.tracking_version === "interaction_v1")).toBe(true);
    expect(new Set(events.map((event) => event.event_id)).size).toBe(events.length);

    const [started] = ofType("signup_request_started");
    const [completed] = ofType("signup_request_completed");
    const requestId = started.properties.request_id as string;
    expect(started.event_id).toBe(`${requestId}:started`);
    expect(completed.event_id).toBe(`${requestId}:completed`);
    expect(completed.properties).toMatchObject({ request_id: requestId, status_class: "2xx", error_category: "none" });
    expect(completed.properties.duration_ms).toBeTypeOf("number");

    leavePage();
    expect(ofType("signup_abandoned")).toHaveLength(0);
  });

  it("continues the attempt after a reload: same page-reached id, no second start", async () => {
    const first = renderSignUp();
    await type("Email", "ada@");
    await waitFor(() => expect(ofType("signup_started")).toHaveLength(1));
    first.unmount();
    renderSignUp();
    await type("Email", "example.com");
    await waitFor(() => expect(ofType("signup_page_reached")).toHaveLength(2));
    const [before, after] = ofType("signup_page_reached");
    expect(after.event_id).toBe(before.event_id);
    expect(after.properties.signup_attempt_id).toBe(before.properties.signup_attempt_id);
    expect(ofType("signup_started")).toHaveLength(1);
    expect(ofType("signup_email_first_interaction")).toHaveLength(1);
  });

  it("reports a validation stop once per pair and, on leaving, a client validation exit", async () => {
    renderSignUp();
    await fillProfile();
    const user = await type("Email", "not-an-address");
    await type("Password", "sturdy-beams-42");
    await user.click(createButton());
    await user.click(createButton());
    await waitFor(() => expect(ofType("signup_validation_blocked")).toHaveLength(1));
    expect(ofType("signup_validation_blocked")[0].properties).toMatchObject({
      field_category: "email",
      validity_reason: "type_mismatch",
    });
    expect(registerCalls).toBe(0);

    leavePage();
    leavePage();
    await waitFor(() => expect(ofType("signup_abandoned")).toHaveLength(1));
    expect(ofType("signup_abandoned")[0].properties).toMatchObject({
      request_state: "not_started",
      exit_state: "client_validation_blocked",
      furthest_step: "create_account_clicked",
    });
  });

  it("gives every request of an attempt its own id and reports a failed last request on leaving", async () => {
    registerAnswers = [
      () => json(409, { detail: "An account with this email already exists." }),
      () => json(500, { detail: "x" }),
    ];
    renderSignUp();
    const user = await fillAll();
    await user.click(createButton());
    await screen.findByText("An account with this email already exists.");
    await user.click(createButton());
    await waitFor(() => expect(ofType("signup_request_completed")).toHaveLength(2));

    const requestIds = ofType("signup_request_started").map((event) => event.properties.request_id);
    expect(new Set(requestIds).size).toBe(2);
    expect(ofType("signup_request_completed").map((event) => event.properties.error_category)).toEqual([
      "conflict",
      "server_error",
    ]);
    expect(ofType("signup_agreement_state")).toHaveLength(1);

    leavePage();
    await waitFor(() => expect(ofType("signup_abandoned")).toHaveLength(1));
    expect(ofType("signup_abandoned")[0].properties).toMatchObject({
      request_state: "request_failed",
      exit_state: "request_failed",
      furthest_step: "request_failed",
    });
  });

  it("clamps a request slower than five minutes to 300000 ms", async () => {
    let clock = 1_000;
    vi.spyOn(performance, "now").mockImplementation(() => clock);
    registerAnswers = [
      () => {
        clock += 6 * 60 * 1000;
        return json(201, { message: "ok" });
      },
    ];
    renderSignUp();
    const user = await fillAll();
    await user.click(createButton());
    await waitFor(() => expect(ofType("signup_request_completed")).toHaveLength(1));
    expect(ofType("signup_request_completed")[0].properties.duration_ms).toBe(300_000);
  });

  it("still creates the account when the analytics service fails", async () => {
    vi.mocked(window.fetch).mockImplementation(async (input) => {
      const path = new URL(String(input)).pathname;
      if (path.endsWith("/analytics/events")) return json(503, { detail: "down" });
      registerCalls += 1;
      return json(201, { message: "ok" });
    });
    renderSignUp();
    const user = await fillAll();
    await user.click(createButton());
    await screen.findByText("Check your email to continue setting up your VELMORA account.");
    expect(registerCalls).toBe(1);
  });
});

describe("SignupAttemptTracker", () => {
  it("resumes the stored attempt of the same analytics session and starts over in another", () => {
    const first = new SignupAttemptTracker("session-aaaa");
    expect(first.markInteracted()).toBe(true);
    expect(first.markOnce("email-first-interaction")).toBe(true);
    first.markProgress("create_account_clicked");
    first.markProgress("email_interacted");

    const reloaded = new SignupAttemptTracker("session-aaaa");
    expect(reloaded.attemptId).toBe(first.attemptId);
    expect(reloaded.markInteracted()).toBe(false);
    expect(reloaded.markOnce("email-first-interaction")).toBe(false);
    expect(reloaded.furthestStep()).toBe("create_account_clicked");
    expect(reloaded.eventId("page-reached")).toBe(first.eventId("page-reached"));

    const other = new SignupAttemptTracker("session-bbbb");
    expect(other.attemptId).not.toBe(first.attemptId);
    expect(other.hasInteracted()).toBe(false);
  });

  it("replaces stored values of the wrong shape", () => {
    sessionStorage.setItem(
      "velmora.signup.attempt.session-cccc",
      JSON.stringify({ attemptId: "short", interacted: "yes", observed: ["a", 3], requestState: "request_failed" }),
    );
    const tracker = new SignupAttemptTracker("session-cccc");
    expect(tracker.attemptId).not.toBe("short");
    expect(tracker.hasInteracted()).toBe(false);
    expect(tracker.markOnce("a")).toBe(false);
    expect(tracker.abandonmentState()).toBe("request_failed");

    sessionStorage.setItem(`velmora.signup.event.${tracker.attemptId}.x`, "bad id!");
    const id = signupEventId(tracker.attemptId, "x");
    expect(id).not.toBe("bad id!");
    expect(signupEventId(tracker.attemptId, "x")).toBe(id);

    sessionStorage.setItem("velmora.signup.attempt.session-dddd", "{not json");
    expect(new SignupAttemptTracker("session-dddd").furthestStep()).toBe("page_viewed");
  });

  it.each([
    [[], "not_started", "voluntary_exit", true],
    [["markValidationBlocked"], "not_started", "client_validation_blocked", true],
    [["markValidationBlocked", "clearValidationBlocked"], "not_started", "voluntary_exit", true],
    [["markValidationBlocked", "markRequestStarted"], "request_incomplete", "request_incomplete", true],
    [["markRequestStarted", "markRequestFailed"], "request_failed", "request_failed", true],
    [["markRequestStarted", "markRequestSucceeded"], "not_started", "voluntary_exit", false],
  ] as const)("after %j: request %s, exit %s, record %s", (steps, requestState, exitState, record) => {
    const tracker = new SignupAttemptTracker(`session-${steps.join("-") || "none"}`);
    for (const step of steps) tracker[step]();
    expect(tracker.abandonmentState()).toBe(requestState);
    expect(tracker.exitState()).toBe(exitState);
    expect(tracker.shouldRecordAbandonment()).toBe(record);
  });
});

describe("classifyRegistrationError", () => {
  const compromised = (error: unknown) => error instanceof ApiError && error.detail === "compromised";
  it.each([
    [new ApiError("offline", 0), "network", "network_error"],
    [new ApiError("taken", 409), "4xx", "conflict"],
    [new ApiError("bad", 400, "compromised"), "4xx", "compromised_password"],
    [new ApiError("bad", 400, "other"), "4xx", "backend_validation"],
    [new ApiError("bad", 422), "4xx", "backend_validation"],
    [new ApiError("slow down", 429), "4xx", "rate_limited"],
    [new ApiError("gone", 410), "4xx", "backend_validation"],
    [new ApiError("boom", 500), "5xx", "server_error"],
    [new ApiError("odd", 302), "unknown", "unknown"],
    [new Error("plain"), "unknown", "unknown"],
  ])("%s → %s / %s", (error, statusClass, category) => {
    expect(classifyRegistrationError(error, compromised)).toEqual({ status_class: statusClass, error_category: category });
  });
});
