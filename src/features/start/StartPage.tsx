/**
 * The public landing page at /start. It renders outside the router and the
 * query cache, so it uses plain links, its own request and the document head
 * directly.
 */
import { useEffect, useRef } from "react";
import { Handshake, ScrollText, ShieldCheck } from "lucide-react";
import { analyticsContext, sendAnalyticsEvent } from "@/lib/analytics";
import { LandingCta } from "./LandingCta";
import { PublicReviewsSection } from "./PublicReviewsSection";
import { applyLandingHeadTags } from "./landingHead";
import { claimLandingEntry } from "./landingEntry";
import { trackLandingEngagement } from "./landingEngagement";
import overviewDashboard from "./art/overview-dashboard.svg";
import projectsArt from "./art/projects.svg";
import leadsArt from "./art/leads-and-activity.svg";
import equipmentArt from "./art/equipment.svg";
import "./StartPage.css";

export { buildCreateAccountHref } from "./createAccountHref";

const SCREEN_WIDTH = 1111;
const SCREEN_HEIGHT = 694;

const COLLAGE = [
  { src: projectsArt, label: "Projects", line: "Keep the whole job connected.", wide: true },
  { src: leadsArt, label: "Leads", line: "Make the next conversation obvious.", wide: false },
  { src: equipmentArt, label: "Equipment", line: "Know what is ready and what is next.", wide: false },
];

const PROMISES = [
  {
    icon: ScrollText,
    title: "Clear terms",
    text: "Plain pricing and plain agreements. What you sign up for is what you get, written so you can read it.",
  },
  {
    icon: ShieldCheck,
    title: "Your data remains yours",
    text: "Your customers, projects and records belong to your business. You can export them whenever you need them.",
  },
  {
    icon: Handshake,
    title: "Customer-led and honest",
    text: "We build what the people running the work ask for, and we tell you plainly what the product does and does not do.",
  },
];

const QUESTIONS = [
  {
    question: "Who is VELMORA for?",
    answer:
      "Contractors and service businesses that juggle projects, crews, customers and equipment and want one place to see the day.",
  },
  {
    question: "Does it replace my accounting software?",
    answer: "No. VELMORA runs the operations around the work; your accounting software keeps managing the money.",
  },
  {
    question: "How do I get started?",
    answer: "Create your account, verify your email, and explore the sample project before you set up your own business.",
  },
];

function Kicker({ children, dark = false }: { children: string; dark?: boolean }) {
  return <p className={dark ? "start-kicker start-kicker-dark" : "start-kicker"}>{children}</p>;
}

function Brand({ size }: { size: number }) {
  return (
    // Named as one picture: a plain span may not carry a name of its own.
    <span className="start-brand" role="img" aria-label="VELMORA">
      <img src="/icon-192.png" alt="" width={size} height={size} />
      <span aria-hidden="true">VELMORA</span>
    </span>
  );
}

function useLandingPageLifecycle(pageRef: React.RefObject<HTMLElement | null>) {
  useEffect(() => {
    const pageUrl = window.location.href;
    const restoreHead = applyLandingHeadTags();
    const { session_id: sessionId } = analyticsContext();
    if (claimLandingEntry(pageUrl, sessionId)) {
      void sendAnalyticsEvent("landing_page_viewed", { page: "paid_ad_start" }).catch(() => undefined);
    }
    const stopTracking = trackLandingEngagement(pageRef.current ?? document);
    return () => {
      stopTracking();
      restoreHead();
    };
  }, [pageRef]);
}

export function StartPage() {
  const pageRef = useRef<HTMLElement>(null);
  useLandingPageLifecycle(pageRef);

  return (
    <main className="start-page" ref={pageRef}>
      <section className="start-hero" aria-labelledby="start-hero-title">
        <span className="start-ambient start-ambient-one" aria-hidden="true" />
        <span className="start-ambient start-ambient-two" aria-hidden="true" />
        <div className="start-shell">
          <header className="start-header">
            <Brand size={38} />
            <nav aria-label="Landing page actions">
              <LandingCta placement="navigation" compact className="start-cta-nav" />
            </nav>
          </header>
          <div className="start-hero-grid">
            <div className="start-hero-copy">
              <Kicker>One place to run the work.</Kicker>
              <h1 id="start-hero-title">Stop running your business from memory.</h1>
              <p className="start-lead">
                VELMORA is business operations software built for contractors and service businesses—bringing projects, schedules,
                customers, equipment, leads, and daily operations together in one place.
              </p>
              <LandingCta placement="hero" />
            </div>
            <div className="start-hero-visual" aria-label="VELMORA workflow preview">
              <Kicker>One operating picture</Kicker>
              <h2>See today’s work—and the context behind it.</h2>
              <p>
                Review priorities, open the project behind them, and keep schedules, follow-ups, equipment, and labor connected.
              </p>
              <figure className="start-browser-frame">
                <div className="start-browser-bar" aria-hidden="true">
                  <span />
                  <span />
                  <span />
                  <strong>Overview</strong>
                </div>
                <img
                  src={overviewDashboard}
                  width={SCREEN_WIDTH}
                  height={SCREEN_HEIGHT}
                  alt="VELMORA Overview dashboard showing priorities, active projects, equipment, and labor tracking."
                />
              </figure>
              <div className="start-note start-note-top">
                <small>Today</small>
                <strong>Priorities have context.</strong>
              </div>
              <div className="start-note start-note-bottom">
                <small>Next</small>
                <strong>Follow-ups stay visible.</strong>
              </div>
            </div>
          </div>
        </div>
      </section>

      <section className="start-product-story" aria-labelledby="start-product-title">
        <div className="start-shell">
          <div className="start-two-column start-product-heading">
            <div>
              <Kicker>One operating picture</Kicker>
              <h2 id="start-product-title">The work is easier to run when the story stays together.</h2>
            </div>
            <p>
              A job is more than a line on a calendar. VELMORA keeps the project, its schedule, the customer conversation and the
              equipment it needs side by side, so the next decision starts with the whole picture.
            </p>
          </div>
          <div className="start-collage">
            {COLLAGE.map((item) => (
              <figure key={item.label} className={item.wide ? "start-shot start-shot-wide" : "start-shot"}>
                <img src={item.src} width={SCREEN_WIDTH} height={SCREEN_HEIGHT} loading="lazy" decoding="async" alt="" />
                <figcaption>
                  <small>{item.label}</small>
                  <strong>{item.line}</strong>
                </figcaption>
              </figure>
            ))}
          </div>
          <div className="start-band">
            <LandingCta placement="operations" compact />
          </div>
        </div>
      </section>

      <section className="start-promise" aria-labelledby="start-promise-title">
        <div className="start-shell">
          <div className="start-two-column start-promise-intro">
            <div>
              <Kicker>The standard behind the software</Kicker>
              <h2 id="start-promise-title">The VELMORA Promise</h2>
            </div>
            <p>This is how we build the product, describe it, and treat the people who trust us with their business.</p>
          </div>
          <div className="start-promise-grid">
            {PROMISES.map(({ icon: Icon, title, text }) => (
              <article key={title} className="start-card">
                <Icon size={24} aria-hidden="true" />
                <h3>{title}</h3>
                <p>{text}</p>
              </article>
            ))}
          </div>
        </div>
      </section>

      <section className="start-owner" aria-labelledby="start-owner-title">
        <div className="start-shell start-two-column">
          <div className="start-owner-mark" aria-hidden="true">
            <span>Built to</span>
            <span>earn trust.</span>
          </div>
          <div className="start-owner-copy">
            <Kicker>Real problems. Straight answers.</Kicker>
            <h2 id="start-owner-title">Honest software should earn your business.</h2>
            <p>
              VELMORA started with the questions owners ask at the end of a long day: what is late, who is waiting on us, and what
              needs attention tomorrow. Every screen is built to answer one of them.
            </p>
            <p>
              We would rather earn your business every month than lock you in. That is why the terms stay clear and your data
              stays yours.
            </p>
            <LandingCta placement="owner_story" compact />
          </div>
        </div>
      </section>

      <section className="start-faq" aria-labelledby="start-faq-title">
        <div className="start-shell start-two-column">
          <div className="start-faq-heading">
            <Kicker>Clear before you begin</Kicker>
            <h2 id="start-faq-title">Straight answers.</h2>
          </div>
          <div className="start-faq-list">
            {QUESTIONS.map((item) => (
              <div key={item.question} className="start-faq-item">
                <h3>{item.question}</h3>
                <p>{item.answer}</p>
              </div>
            ))}
          </div>
        </div>
      </section>

      <section className="start-final" aria-labelledby="start-final-title">
        <div className="start-shell">
          <div className="start-final-card">
            <div>
              <Kicker>One clear next step</Kicker>
              <h2 id="start-final-title">Know what needs your attention next.</h2>
              <p>
                Give customers, projects, schedules, follow-ups, equipment, and daily operations one dependable place to come
                together.
              </p>
            </div>
            <LandingCta placement="final" className="start-cta-full" />
          </div>
        </div>
      </section>

      <footer className="start-footer">
        <div className="start-shell">
          <Brand size={34} />
          <p>Business operations, connected. Your accounting software keeps managing the money.</p>
        </div>
      </footer>

      <PublicReviewsSection />
    </main>
  );
}

export default StartPage;
