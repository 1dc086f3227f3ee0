/** The feature screenshots beside the sign-up form. */
import { useState } from "react";
import { PUBLIC_SITE_URL } from "../lib/legal";

interface FeatureRow {
  label: string;
  description: string;
  image: string;
  alt: string;
}

export const SIGNUP_PREVIEW_FEATURES: readonly FeatureRow[] = [
  {
    label: "Projects & Time",
    description: "Keep projects, schedules and crew time connected, from planned work to recorded hours.",
    image: "projects",
    alt: "Project schedule showing planned work and labor hours.",
  },
  {
    label: "Schedule",
    description: "See scheduled work, appointments and follow-ups together in day, week and month views.",
    image: "calendar-week",
    alt: "Weekly calendar showing scheduled project work and appointments.",
  },
  {
    label: "Estimates & Invoices",
    description: "Create estimates and invoices, record payments received and track remaining balances.",
    image: "estimates",
    alt: "Estimate with line items, pricing and calculated totals.",
  },
];

const SCREENSHOT_BASE = `${PUBLIC_SITE_URL}/assets/screenshots/current-20261113-242/`;

export function SignupDesktopPreview() {
  const [selected, setSelected] = useState(0);
  const row = SIGNUP_PREVIEW_FEATURES[selected];
  const address = `${SCREENSHOT_BASE}${row.image}.jpg`;
  return (
    <div className="mx-auto w-full max-w-5xl">
      <h2 className="signup-preview-heading">Your workday, organized.</h2>
      <p className="signup-preview-subcopy">
        Keep projects, schedules, crew time, forms, chat, estimates and invoices connected in VELMORA.
      </p>
      <div className="signup-preview-tabs" aria-label="Explore VELMORA features">
        {SIGNUP_PREVIEW_FEATURES.map((feature, index) => (
          <button key={feature.image} type="button" aria-pressed={index === selected} onClick={() => setSelected(index)}>
            {feature.label}
          </button>
        ))}
      </div>
      <p className="signup-preview-description">{row.description}</p>
      <figure className="signup-demo-figure">
        <a href={address} target="_blank" rel="noopener noreferrer" aria-label={`View full-size ${row.label} demo screenshot`}>
          <img src={address} alt={row.alt} width={1440} height={row.image === "calendar-week" ? 1159 : 1000} decoding="async" />
        </a>
      </figure>
    </div>
  );
}
