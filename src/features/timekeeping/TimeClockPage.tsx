/**
 * The time clock: pick a workspace, a job site and (where the business tracks
 * them) a workers' comp class code, then clock in or out. The device position
 * is taken at each punch and the service's judgement of it is told back.
 */
import { useMemo, useRef, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { PageFrame } from "@/components/PageFrame";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import { WindowedSelectField, formInputClass, formPanelClass, formSelectClass } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { timekeepingQueries } from "@/records/timekeeping";
import { timekeepingWrites } from "./api/timekeepingWrites";
import { formatClockTime } from "./lib/timeFormat";
import { canPunch, chosenClassCode, punchStatusMessage } from "./lib/punchStatus";

const NOTES_LIMIT = 2000;

function failureText(error: unknown): string {
  const message = errorText(error, "");
  return message ? `${message} Refresh before trying again.` : "Unable to load your time.";
}

export function TimeClockPage() {
  const businesses = useBusinesses();
  const projects = useQuery({ ...timekeepingQueries.projects(), enabled: businesses.isSuccess });
  const current = useQuery(timekeepingQueries.current());
  const [businessId, setBusinessId] = useState<number | null>(null);
  const [projectId, setProjectId] = useState("");
  const [classCodeId, setClassCodeId] = useState("");
  const [notes, setNotes] = useState("");
  const [status, setStatus] = useState("");
  const punchWrite = useResourceWrite(timekeepingWrites.punch, {
    onSuccess: (entry) => {
      setStatus(punchStatusMessage(entry));
      setNotes("");
    },
  });
  const punching = punchWrite.isPending;
  // Set before the first await, so a second press in the same instant finds it.
  const inFlight = useRef(false);

  const shift = current.data ?? null;
  const clockedIn = current.isSuccess && shift !== null;
  const businessInUse = businessId ?? businesses.data?.primary_business_id ?? null;
  // A business can have thousands of job sites: the choice draws only the options in view.
  const siteSections = useMemo<WindowedSelectSection[]>(() => {
    const sites = (projects.data ?? []).filter((entry) => businessInUse === null || entry.business_id === businessInUse);
    const options = sites.map((entry) => ({ value: String(entry.id), label: entry.name }));
    return [{ key: "sites", label: null, options: [{ value: "", label: "Choose your job site" }, ...options] }];
  }, [projects.data, businessInUse]);
  const project = projectId === "" ? undefined : (projects.data ?? []).find((entry) => entry.id === Number(projectId));
  const tracking = project?.class_code_tracking_enabled === true;
  const classCodes = useQuery({
    ...timekeepingQueries.classCodes(project?.business_id ?? 0),
    enabled: Boolean(project) && tracking && !clockedIn,
  });
  const classCode = chosenClassCode(classCodes.data, classCodeId, project);

  const enabled = canPunch({
    punching,
    shiftPending: current.isPending,
    shiftFailed: current.isError,
    clockedIn,
    businessesPending: businesses.isPending,
    businessesFailed: businesses.isError,
    project,
    tracking,
    classCode,
    classCodesFailed: classCodes.isError,
  });
  const failure = [projects.error, current.error, tracking && !clockedIn ? classCodes.error : null, punchWrite.failure].find(
    Boolean,
  );

  async function punch() {
    if (inFlight.current) return;
    inFlight.current = true;
    setStatus("");
    await punchWrite.run({
      clockIn: shift === null,
      projectId: shift === null ? Number(projectId) : shift.project_id,
      notes,
      classCodeId: tracking ? classCode?.id : undefined,
    });
    inFlight.current = false;
  }

  return (
    <PageFrame title="Time Clock" width="narrow">
      <section className={formPanelClass} aria-label="Time clock">
        {clockedIn ? (
          <>
            <p className="text-base font-semibold">{`Clocked in • ${shift.project} • ${formatClockTime(shift.clock_in_at, shift.timezone)}`}</p>
            <p className="text-sm">
              {`Workers’ Comp: ${shift.class_code ? `${shift.class_code} — ${shift.class_description ?? ""}` : "Not classified (existing shift)"}`}
            </p>
          </>
        ) : (
          <>
            <label className="block">
              <span className="mb-2 block text-sm font-medium text-graphite">Workspace</span>
              <select
                aria-label="Time Clock business"
                className={formSelectClass}
                value={businessInUse ?? ""}
                onChange={(event) => {
                  setBusinessId(Number(event.target.value));
                  setProjectId("");
                  setClassCodeId("");
                }}
              >
                {businessInUse === null && <option value="" />}
                {(businesses.data?.businesses ?? []).map((business) => (
                  <option key={business.id} value={business.id}>
                    {business.name}
                  </option>
                ))}
              </select>
            </label>
            <WindowedSelectField
              label="Job Site"
              caption="Job Site:"
              value={projectId}
              sections={siteSections}
              onChange={(value) => {
                setProjectId(value);
                setClassCodeId("");
              }}
            />
            {project && tracking && (
              <label className="block">
                <span className="mb-2 block text-sm font-medium text-graphite">Workers’ Comp class code</span>
                <select className={formSelectClass} value={classCodeId} onChange={(event) => setClassCodeId(event.target.value)}>
                  <option value="">{classCodes.isPending ? "Loading class codes…" : "Choose the work classification"}</option>
                  {(classCodes.data ?? []).map((code) => (
                    <option key={code.id} value={code.id}>{`${code.code} — ${code.description}`}</option>
                  ))}
                </select>
                {classCodes.isSuccess && classCodes.data.length === 0 && (
                  <span className="mt-2 block text-sm">Ask your Owner to add class codes for this business in Settings.</span>
                )}
              </label>
            )}
            <p className="text-sm text-graphite">{current.isPending ? "Checking clock status…" : "Clocked out"}</p>
          </>
        )}
        <button
          type="button"
          className="h-16 w-full rounded-xl bg-auth-panel text-lg font-bold tracking-wide text-auth-panel-foreground disabled:opacity-50"
          disabled={!enabled}
          onClick={() => void punch()}
        >
          {punching ? "Recording…" : clockedIn ? "CLOCK OUT" : "CLOCK IN"}
        </button>
        <details>
          <summary className="cursor-pointer text-sm font-medium">Add a note (optional)</summary>
          <label className="mt-2 block">
            <span className="mb-2 block text-sm font-medium text-graphite">Notes</span>
            <textarea
              className={formInputClass}
              rows={3}
              maxLength={NOTES_LIMIT}
              value={notes}
              onChange={(event) => setNotes(event.target.value)}
            />
          </label>
        </details>
        <p className="text-xs text-graphite">Location is requested only when you clock in or out.</p>
        {status && (
          <p role="status" className="text-sm font-medium">
            {status}
          </p>
        )}
        {failure ? (
          <p role="alert" className="text-sm text-red-700">
            {failureText(failure)}
          </p>
        ) : null}
      </section>
    </PageFrame>
  );
}
