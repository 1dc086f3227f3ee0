/**
 * Reports how far a visitor gets through the sign-up form. Every send goes
 * through the analytics transport and ignores failures: tracking never blocks
 * the form. Events that must happen once per attempt are remembered by the
 * attempt tracker; the rest are remembered per page instance.
 */
import { useEffect, useRef, useState, type SyntheticEvent } from "react";
import { ApiError } from "../../../lib/api";
import { analyticsContext, sendAnalyticsEvent, type SendAnalyticsOptions } from "@/lib/analytics";
import { SIGNUP_TRACKING_VERSION, SignupAttemptTracker, newSignupId, type FunnelStep } from "./signupAttemptTracker";

export type FieldCategory = "email" | "password" | "submit" | "unknown";
export type InteractionType = "change" | "click" | "keyboard" | "pointer";

const MAX_REQUEST_DURATION_MS = 300_000;
const CREATE_BUTTON_SELECTOR = '[data-signup-diagnostic="create-account"]';
const CREATE_BUTTON_VISIBLE_RATIO = 0.35;

const VALIDITY_REASONS: [keyof ValidityState, string][] = [
  ["valueMissing", "value_missing"],
  ["typeMismatch", "type_mismatch"],
  ["tooShort", "too_short"],
  ["tooLong", "too_long"],
  ["patternMismatch", "pattern_mismatch"],
  ["rangeUnderflow", "range_underflow"],
  ["rangeOverflow", "range_overflow"],
  ["stepMismatch", "step_mismatch"],
  ["badInput", "bad_input"],
  ["customError", "custom_error"],
];

const INTERACTION_TYPES: Record<string, InteractionType> = {
  change: "change",
  click: "click",
  keydown: "keyboard",
  pointerdown: "pointer",
};

/** The field a form event belongs to: the target itself or its nearest input or button. */
export function fieldCategory(target: EventTarget | null): FieldCategory {
  if (!(target instanceof Element)) return "unknown";
  const control = target.closest("input, button");
  if (control instanceof HTMLInputElement) {
    if (control.name === "email") return "email";
    if (control.name === "password") return "password";
    return "unknown";
  }
  if (control instanceof HTMLButtonElement && control.type === "submit") return "submit";
  return "unknown";
}

export function validityReason(target: EventTarget | null): string {
  if (!(target instanceof HTMLInputElement)) return "unknown";
  const validity = target.validity;
  return VALIDITY_REASONS.find(([flag]) => validity[flag] === true)?.[1] ?? "unknown";
}

export interface RequestOutcome {
  status_class: string;
  error_category: string;
}

/** How a failed registration request is reported. */
export function classifyRegistrationError(error: unknown, isCompromisedPassword: (error: unknown) => boolean): RequestOutcome {
  if (!(error instanceof ApiError)) return { status_class: "unknown", error_category: "unknown" };
  const status = error.status;
  if (status === 0) return { status_class: "network", error_category: "network_error" };
  if (status === 409) return { status_class: "4xx", error_category: "conflict" };
  if (status === 400 && isCompromisedPassword(error)) return { status_class: "4xx", error_category: "compromised_password" };
  if (status === 429) return { status_class: "4xx", error_category: "rate_limited" };
  if (status >= 400 && status <= 499) return { status_class: "4xx", error_category: "backend_validation" };
  if (status >= 500) return { status_class: "5xx", error_category: "server_error" };
  return { status_class: "unknown", error_category: "unknown" };
}

function pageClock(): number {
  return typeof performance !== "undefined" && typeof performance.now === "function" ? performance.now() : Date.now();
}

/** Sends one event of the attempt with the common properties; a failure is ignored. */
function sendSignupEvent(
  tracker: SignupAttemptTracker,
  type: string,
  properties: Record<string, unknown>,
  eventId: string,
  options?: SendAnalyticsOptions,
): void {
  void sendAnalyticsEvent(
    type,
    { ...properties, signup_attempt_id: tracker.attemptId, tracking_version: SIGNUP_TRACKING_VERSION },
    eventId,
    options,
  ).catch(() => undefined);
}

export interface SignupFunnel {
  /** Capture handlers for the form element. */
  formHandlers: {
    onChangeCapture: (event: SyntheticEvent) => void;
    onClickCapture: (event: SyntheticEvent) => void;
    onKeyDownCapture: (event: SyntheticEvent) => void;
    onPointerDownCapture: (event: SyntheticEvent) => void;
  };
  /** Every change and input event of the password field. */
  onPasswordInput: (event: SyntheticEvent<HTMLInputElement>) => void;
  /** An input found invalid by a submit attempt, after the page showed its field error. */
  onInvalid: (input: HTMLInputElement) => void;
  /** A click on the create button. */
  onCreateClick: () => void;
  /** A submit that passed validation, right before the registration request. */
  onValidSubmit: (form: HTMLFormElement) => void;
  /** Runs one registration request and reports its start and outcome. */
  trackRequest: <T>(run: () => Promise<T>) => Promise<T>;
}

export function useSignupFunnel({
  isCompromisedPassword = () => false,
}: { isCompromisedPassword?: (error: unknown) => boolean } = {}): SignupFunnel {
  const [tracker] = useState(() => new SignupAttemptTracker(analyticsContext().session_id));
  const reportedValidation = useRef(new Set<string>());
  const formStartSeen = useRef(false);
  const abandonmentSent = useRef(false);
  const clickedThisFrame = useRef(false);
  const classify = useRef(isCompromisedPassword);
  classify.current = isCompromisedPassword;

  const [funnel] = useState<SignupFunnel>(() => {
    const send = (type: string, properties: Record<string, unknown>, eventId: string) =>
      sendSignupEvent(tracker, type, properties, eventId);

    const reportOnce = (type: string, onceKey: string, properties: Record<string, unknown>, step?: FunnelStep) => {
      if (!tracker.markOnce(onceKey)) return;
      if (step) tracker.markProgress(step);
      send(type, properties, tracker.eventId(onceKey));
    };

    const checkPasswordRequirements = (input: EventTarget | null) => {
      if (!(input instanceof HTMLInputElement)) return;
      if (input.validity.valid) {
        reportOnce(
          "signup_password_requirements_state",
          "password-requirements-satisfied",
          { state: "satisfied" },
          "password_requirements_satisfied",
        );
      } else {
        reportOnce("signup_password_requirements_state", "password-requirements-not-satisfied", { state: "not_satisfied" });
      }
    };

    const passwordInputOf = (form: HTMLFormElement | null | undefined) =>
      form?.querySelector<HTMLInputElement>('input[name="password"]') ?? null;

    const qualifyingInteraction = (target: EventTarget | null, interaction: InteractionType, givenCategory?: FieldCategory) => {
      const category = givenCategory ?? fieldCategory(target);
      if (category === "unknown") return;
      if (category === "email") {
        reportOnce(
          "signup_email_first_interaction",
          "email-first-interaction",
          { interaction_type: interaction },
          "email_interacted",
        );
      } else if (category === "password") {
        reportOnce(
          "signup_password_first_interaction",
          "password-first-interaction",
          { interaction_type: interaction },
          "password_interacted",
        );
        checkPasswordRequirements(target instanceof Element ? target.closest("input") : null);
      }
      const form = target instanceof Element ? target.closest("form") : null;
      if (form && [...form.querySelectorAll("input")].every((input) => input.validity.valid)) tracker.clearValidationBlocked();
      if (!formStartSeen.current) {
        formStartSeen.current = true;
        if (tracker.markInteracted()) {
          send(
            "signup_form_interacted",
            { field_category: category, interaction_type: interaction },
            tracker.eventId("form-interacted"),
          );
          send("signup_started", {}, tracker.eventId("signup-started"));
        }
      }
    };

    const captured = (event: SyntheticEvent) => {
      const interaction = INTERACTION_TYPES[event.type];
      if (interaction) qualifyingInteraction(event.target, interaction);
    };

    return {
      formHandlers: {
        onChangeCapture: captured,
        onClickCapture: captured,
        onKeyDownCapture: captured,
        onPointerDownCapture: captured,
      },
      onPasswordInput: (event) => checkPasswordRequirements(event.currentTarget),
      onInvalid: (input) => {
        const rawCategory = fieldCategory(input);
        const category = rawCategory === "email" || rawCategory === "password" ? rawCategory : "unknown";
        const reason = validityReason(input);
        const pair = `${category}:${reason}`;
        if (reportedValidation.current.has(pair)) return;
        reportedValidation.current.add(pair);
        tracker.markValidationBlocked();
        send(
          "signup_validation_blocked",
          { field_category: category, validity_reason: reason },
          tracker.eventId(`validation-${pair}`),
        );
      },
      onCreateClick: () => {
        reportOnce("signup_create_account_clicked", "create-account-clicked", {}, "create_account_clicked");
        checkPasswordRequirements(passwordInputOf(document.querySelector<HTMLElement>(CREATE_BUTTON_SELECTOR)?.closest("form")));
        clickedThisFrame.current = true;
        requestAnimationFrame(() => {
          clickedThisFrame.current = false;
        });
      },
      onValidSubmit: (form) => {
        if (!clickedThisFrame.current) checkPasswordRequirements(passwordInputOf(form));
        qualifyingInteraction(form, "click", "submit");
        reportOnce("signup_agreement_state", "agreement-accepted", { state: "accepted" });
      },
      trackRequest: async (run) => {
        const requestId = newSignupId();
        const start = pageClock();
        tracker.markRequestStarted();
        tracker.markProgress("request_started");
        send("signup_request_started", { request_id: requestId }, `${requestId}:started`);
        const duration = () => Math.min(MAX_REQUEST_DURATION_MS, Math.max(0, Math.round(pageClock() - start)));
        try {
          const result = await run();
          tracker.markRequestSucceeded();
          tracker.markProgress("request_succeeded");
          send(
            "signup_request_completed",
            { request_id: requestId, duration_ms: duration(), status_class: "2xx", error_category: "none" },
            `${requestId}:completed`,
          );
          return result;
        } catch (error) {
          tracker.markRequestFailed();
          tracker.markProgress("request_failed");
          send(
            "signup_request_completed",
            { request_id: requestId, duration_ms: duration(), ...classifyRegistrationError(error, classify.current) },
            `${requestId}:completed`,
          );
          throw error;
        }
      },
    };
  });

  // Page reached, on every mount.
  useEffect(() => {
    sendSignupEvent(tracker, "signup_page_reached", { page: "signup" }, tracker.eventId("page-reached"));
  }, [tracker]);

  // The create button counts as seen once enough of it was on screen.
  useEffect(() => {
    const report = () => {
      if (!tracker.markOnce("create-account-viewed")) return;
      tracker.markProgress("create_account_viewed");
      sendSignupEvent(tracker, "signup_create_account_viewed", {}, tracker.eventId("create-account-viewed"));
    };
    const button = document.querySelector<HTMLElement>(CREATE_BUTTON_SELECTOR);
    if (!button) return undefined;
    if (typeof IntersectionObserver === "function") {
      const observer = new IntersectionObserver(
        (entries) => {
          if (entries.some((entry) => entry.isIntersecting && entry.intersectionRatio >= CREATE_BUTTON_VISIBLE_RATIO)) {
            observer.disconnect();
            report();
          }
        },
        { threshold: CREATE_BUTTON_VISIBLE_RATIO },
      );
      observer.observe(button);
      return () => observer.disconnect();
    }
    const check = () => {
      const rect = button.getBoundingClientRect();
      if (rect.top <= window.innerHeight && rect.bottom >= 0) report();
    };
    check();
    window.addEventListener("scroll", check, { passive: true });
    window.addEventListener("resize", check);
    return () => {
      window.removeEventListener("scroll", check);
      window.removeEventListener("resize", check);
    };
  }, [tracker]);

  // Leaving the page without a successful request.
  useEffect(() => {
    const onPageHide = () => {
      if (abandonmentSent.current || !tracker.shouldRecordAbandonment()) return;
      abandonmentSent.current = true;
      sendSignupEvent(
        tracker,
        "signup_abandoned",
        {
          request_state: tracker.abandonmentState(),
          exit_state: tracker.exitState(),
          furthest_step: tracker.furthestStep(),
        },
        tracker.eventId("abandoned"),
        { beacon: true, keepalive: true },
      );
    };
    window.addEventListener("pagehide", onPageHide);
    return () => window.removeEventListener("pagehide", onPageHide);
  }, [tracker]);

  return funnel;
}
