/**
 * Sign-up: name, company, e-mail, phone and password. Submitting accepts the
 * current agreements; the service then sends the verification e-mail. E-mail
 * and password show their own field errors once a submit attempt found them
 * invalid, and follow every edit from then on.
 */
import { useRef, useState, type FormEvent, type SyntheticEvent } from "react";
import { ArrowRight, MailCheck } from "lucide-react";
import { Link, useSearchParams } from "react-router";
import { ApiError } from "../../../lib/api";
import { isDesktopShellRuntime } from "../../../lib/runtime";
import { ErrorNotice, Field, Notice, authButtonClass, authInputClass } from "../components/AuthLayout";
import { useResourceWrite } from "@/records/resourceWrite";
import { accountWrites } from "../api/accountWrites";
import { EULA_URL, PRIVACY_URL, TERMS_URL } from "../lib/legal";
import { PasswordInput } from "@/components/PasswordInput";
import { AccountAccessLayout } from "./AccountAccessLayout";
import { SignupDesktopPreview } from "./SignupDesktopPreview";
import { useSignupFunnel } from "../analytics/useSignupFunnel";
import "../LoginPage.css";

export const COMPROMISED_PASSWORD_MESSAGE =
  "Choose a different password. This password is known to be compromised or too common.";

type ErrorField = "email" | "password";

function fieldMessage(field: ErrorField, input: HTMLInputElement): string | null {
  const validity = input.validity;
  if (validity.valid) return null;
  if (field === "email") return validity.valueMissing ? "Enter your email address." : "Enter a valid email address.";
  return validity.valueMissing ? "Enter a password." : "Password must be at least 8 characters.";
}

function isErrorField(name: string): name is ErrorField {
  return name === "email" || name === "password";
}

function isCompromisedPasswordAnswer(error: unknown): boolean {
  if (!(error instanceof ApiError) || error.status !== 400) return false;
  const text = error.detail === undefined ? error.message : error.detail;
  return text === COMPROMISED_PASSWORD_MESSAGE;
}

export function CreateAccountPage() {
  const [searchParams] = useSearchParams();
  const [errors, setErrors] = useState<Partial<Record<ErrorField, string>>>({});
  const marked = useRef(new Set<ErrorField>());
  const firstInvalid = useRef<HTMLElement | null>(null);
  const funnel = useSignupFunnel({ isCompromisedPassword: isCompromisedPasswordAnswer });

  const [created, setCreated] = useState(false);
  // Whether the last refusal was of the password alone: it shows under the field, not above the button.
  const [passwordRefused, setPasswordRefused] = useState(false);
  const mutation = useResourceWrite(accountWrites.register, {
    onSuccess: () => setCreated(true),
    onFailure: (_text, failure) => {
      const compromised = isCompromisedPasswordAnswer(failure);
      setPasswordRefused(compromised);
      if (!compromised) return;
      marked.current.add("password");
      setErrors((current) => ({ ...current, password: COMPROMISED_PASSWORD_MESSAGE }));
    },
  });

  function onInvalid(event: SyntheticEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    if (isErrorField(input.name)) {
      const field = input.name;
      marked.current.add(field);
      setErrors((current) => ({ ...current, [field]: fieldMessage(field, input) ?? undefined }));
    }
    if (firstInvalid.current === null) {
      // One focus per attempt, after the browser has finished reporting.
      firstInvalid.current = input;
      requestAnimationFrame(() => {
        input.focus({ preventScroll: true });
        input.scrollIntoView({ behavior: "smooth", block: "center" });
      });
    }
    funnel.onInvalid(input);
  }

  function revalidate(event: SyntheticEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    if (!isErrorField(input.name) || !marked.current.has(input.name)) return;
    const field = input.name;
    const message = fieldMessage(field, input);
    setErrors((current) => {
      if (message === null) {
        const { [field]: _dropped, ...rest } = current;
        return rest;
      }
      return { ...current, [field]: message };
    });
  }

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    marked.current.clear();
    setErrors({});
    funnel.onValidSubmit(event.currentTarget);
    const data = new FormData(event.currentTarget);
    const text = (name: string) => String(data.get(name) ?? "");
    void mutation.run({
      track: funnel.trackRequest,
      email: text("email"),
      password: text("password"),
      full_name: text("full_name"),
      company_name: text("company_name"),
      phone_number: text("phone_number"),
      nativeFlow: isDesktopShellRuntime() ? searchParams.get("native-flow") : null,
    });
  }

  const fieldErrorProps = (field: ErrorField) =>
    errors[field] ? { "aria-invalid": true as const, "aria-describedby": `signup-${field}-error` } : {};
  const fieldError = (field: ErrorField) =>
    errors[field] ? (
      <p id={`signup-${field}-error`} role="alert" className="mt-1 text-xs font-medium leading-5 text-red-700">
        {errors[field]}
      </p>
    ) : null;
  const generalError = passwordRefused ? null : mutation.error;

  return (
    <AccountAccessLayout
      title="Create your VELMORA account"
      description={
        <>
          <span className="block">1. Create your account</span>
          <span className="block">2. Verify your email</span>
        </>
      }
      desktopContent={<SignupDesktopPreview />}
    >
      {created && (
        <Notice>
          <MailCheck className="mr-2 inline h-4 w-4" aria-hidden="true" />
          Check your email to continue setting up your VELMORA account.
        </Notice>
      )}
      <form className="space-y-4" onSubmit={submit} {...funnel.formHandlers}>
        <Field label="Name">
          <input
            name="full_name"
            type="text"
            autoComplete="name"
            required
            maxLength={255}
            className={authInputClass}
            onInvalid={onInvalid}
          />
        </Field>
        <Field label="Company Name">
          <input
            name="company_name"
            type="text"
            autoComplete="organization"
            required
            maxLength={255}
            className={authInputClass}
            onInvalid={onInvalid}
          />
        </Field>
        <div>
          <Field label="Email">
            <input
              name="email"
              type="email"
              autoComplete="email"
              required
              className={authInputClass}
              onInvalid={onInvalid}
              onInput={revalidate}
              onChange={revalidate}
              {...fieldErrorProps("email")}
            />
          </Field>
          {fieldError("email")}
        </div>
        <div>
          <Field label="Phone Number">
            <input
              name="phone_number"
              type="tel"
              autoComplete="tel"
              required
              minLength={7}
              maxLength={32}
              className={authInputClass}
              onInvalid={onInvalid}
            />
          </Field>
          <p className="text-xs text-graphite">
            For account contact. Providing your number does not opt you into marketing texts.
          </p>
        </div>
        <div>
          <Field label="Password">
            <PasswordInput
              name="password"
              autoComplete="new-password"
              required
              minLength={8}
              visibilityLabel="password"
              className={authInputClass}
              onInvalid={onInvalid}
              onInput={(event) => {
                revalidate(event);
                funnel.onPasswordInput(event);
              }}
              onChange={(event) => {
                revalidate(event);
                funnel.onPasswordInput(event);
              }}
              {...fieldErrorProps("password")}
            />
          </Field>
          {fieldError("password")}
        </div>
        {generalError && <ErrorNotice>{generalError}</ErrorNotice>}
        <button
          type="submit"
          data-signup-diagnostic="create-account"
          className={authButtonClass}
          disabled={mutation.isPending || created}
          onClick={() => {
            // A new attempt: its first invalid field gets the focus.
            firstInvalid.current = null;
            funnel.onCreateClick();
          }}
        >
          {mutation.isPending ? "Creating…" : "Create Account"}
          <ArrowRight size={16} aria-hidden="true" />
        </button>
        <p className="text-center text-xs leading-5 text-graphite">
          By clicking above, you agree to our{" "}
          <a className="underline" href={TERMS_URL} target="_blank" rel="noreferrer">
            Terms of Service
          </a>
          ,{" "}
          <a className="underline" href={PRIVACY_URL} target="_blank" rel="noreferrer">
            Privacy Policy
          </a>
          , and{" "}
          <a className="underline" href={EULA_URL} target="_blank" rel="noreferrer">
            End User License Agreement
          </a>
          .
        </p>
      </form>
      <div className="mt-4 text-center text-xs leading-5 text-graphite/70">
        <p>🔒 Your account and business data are securely protected.</p>
      </div>
      <p className="mt-6 text-center text-sm text-graphite">
        Already registered but not verified?{" "}
        <Link to="/resend-verification" className="font-semibold text-pine hover:underline">
          Resend verification email
        </Link>
      </p>
    </AccountAccessLayout>
  );
}
