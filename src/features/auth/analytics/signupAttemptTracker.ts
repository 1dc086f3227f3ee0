/**
 * One sign-up attempt per analytics session, kept in the tab's session storage
 * so that a reload continues the attempt: its id, the once-only events already
 * reported, how far the visitor got and the state of the registration request.
 */
import { parseJsonObject } from "../../../lib/jsonObject";

export const SIGNUP_TRACKING_VERSION = "interaction_v1";
export const SIGNUP_ATTEMPT_KEY_PREFIX = "velmora.signup.attempt.";
export const SIGNUP_EVENT_KEY_PREFIX = "velmora.signup.event.";

const IDENTIFIER_PATTERN = /^[A-Za-z0-9._:-]{8,64}$/;

export const FUNNEL_STEPS = [
  "page_viewed",
  "email_interacted",
  "password_interacted",
  "password_requirements_satisfied",
  "create_account_viewed",
  "create_account_clicked",
  "request_started",
  "request_failed",
  "request_succeeded",
] as const;
export type FunnelStep = (typeof FUNNEL_STEPS)[number];

export type RequestState = "not_started" | "request_incomplete" | "request_failed" | "request_succeeded";

interface AttemptState {
  attemptId: string;
  interacted: boolean;
  observed: string[];
  validationBlocked: boolean;
  furthestStep: string;
  requestState: string;
}

/** A fresh sign-up identifier (attempt, request or event id). */
export function newSignupId(): string {
  const cryptoApi = typeof globalThis.crypto !== "undefined" ? globalThis.crypto : undefined;
  if (cryptoApi && typeof cryptoApi.randomUUID === "function") return cryptoApi.randomUUID();
  return `signup-${Date.now()}-${Math.random().toString(36).slice(2)}`;
}

// Session storage can be refused; the ids then live in memory for the page's life.
const memoryEventIds = new Map<string, string>();

function sessionGet(key: string): string | null {
  try {
    return window.sessionStorage.getItem(key);
  } catch {
    return null;
  }
}

function sessionSet(key: string, value: string): boolean {
  try {
    window.sessionStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

/** The stable id of one event of an attempt: reused for every send of that event. */
export function signupEventId(attemptId: string, eventKey: string): string {
  const key = `${SIGNUP_EVENT_KEY_PREFIX}${attemptId}.${eventKey}`;
  let stored: string | null;
  try {
    stored = window.sessionStorage.getItem(key);
  } catch {
    stored = memoryEventIds.get(key) ?? null;
  }
  if (stored !== null && IDENTIFIER_PATTERN.test(stored)) return stored;
  const id = newSignupId();
  if (!sessionSet(key, id)) memoryEventIds.set(key, id);
  return id;
}

function readStoredState(key: string): Record<string, unknown> {
  const text = sessionGet(key);
  return (text && parseJsonObject(text)) || {};
}

function stepRank(step: string): number {
  return FUNNEL_STEPS.indexOf(step as FunnelStep);
}

export class SignupAttemptTracker {
  private readonly storageKey: string;
  private readonly state: AttemptState;

  constructor(sessionId: string) {
    this.storageKey = `${SIGNUP_ATTEMPT_KEY_PREFIX}${sessionId}`;
    const stored = readStoredState(this.storageKey);
    this.state = {
      attemptId:
        typeof stored.attemptId === "string" && IDENTIFIER_PATTERN.test(stored.attemptId) ? stored.attemptId : newSignupId(),
      interacted: stored.interacted === true,
      observed: Array.isArray(stored.observed) ? stored.observed.filter((key): key is string => typeof key === "string") : [],
      validationBlocked: stored.validationBlocked === true,
      furthestStep: typeof stored.furthestStep === "string" ? stored.furthestStep : "page_viewed",
      requestState: typeof stored.requestState === "string" ? stored.requestState : "not_started",
    };
    this.save();
  }

  private save(): void {
    sessionSet(this.storageKey, JSON.stringify(this.state));
  }

  get attemptId(): string {
    return this.state.attemptId;
  }

  eventId(eventKey: string): string {
    return signupEventId(this.state.attemptId, eventKey);
  }

  markInteracted(): boolean {
    if (this.state.interacted) return false;
    this.state.interacted = true;
    this.save();
    return true;
  }

  hasInteracted(): boolean {
    return this.state.interacted;
  }

  markOnce(onceKey: string): boolean {
    if (this.state.observed.includes(onceKey)) return false;
    this.state.observed.push(onceKey);
    this.save();
    return true;
  }

  markProgress(step: FunnelStep): void {
    if (stepRank(step) <= stepRank(this.state.furthestStep)) return;
    this.state.furthestStep = step;
    this.save();
  }

  furthestStep(): string {
    return this.state.furthestStep;
  }

  markValidationBlocked(): void {
    this.state.validationBlocked = true;
    this.save();
  }

  clearValidationBlocked(): void {
    if (!this.state.validationBlocked) return;
    this.state.validationBlocked = false;
    this.save();
  }

  private setRequestState(state: RequestState): void {
    this.state.requestState = state;
    this.save();
  }

  markRequestStarted(): void {
    this.setRequestState("request_incomplete");
  }

  markRequestFailed(): void {
    this.setRequestState("request_failed");
  }

  markRequestSucceeded(): void {
    this.setRequestState("request_succeeded");
  }

  shouldRecordAbandonment(): boolean {
    return this.state.requestState !== "request_succeeded";
  }

  abandonmentState(): "request_failed" | "request_incomplete" | "not_started" {
    const state = this.state.requestState;
    return state === "request_failed" || state === "request_incomplete" ? state : "not_started";
  }

  exitState(): string {
    const state = this.abandonmentState();
    if (state !== "not_started") return state;
    return this.state.validationBlocked ? "client_validation_blocked" : "voluntary_exit";
  }
}
