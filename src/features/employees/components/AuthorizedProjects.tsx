import { useState } from "react";
import { useInfiniteQuery } from "@tanstack/react-query";
import { ErrorNotice, Notice, primaryButtonClass, BusyButton } from "@/components/form";
import { ShowMore } from "@/components/ShowMore";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { employeeProjectsQueryOptions } from "../api/employeeProjects";
import { employeeWrites } from "../api/employeeWrites";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import { isTicked, type ProjectChoices } from "../lib/projectChoices";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

/**
 * The "Authorized Projects" section of a member's card: the projects the member
 * is assigned to, which decides where field forms can be given to them.
 */
export interface AuthorizedProjectsProps {
  /** The member's sign-in identity (`WorkspaceUser.id`). */
  userId: string;
  /** An inactive member's assignments are shown but cannot be changed. */
  isActive: boolean;
}

export function AuthorizedProjects(props: AuthorizedProjectsProps) {
  // Another employee starts with no unsaved choices.
  return <ProjectBoxes key={props.userId} {...props} />;
}

function ProjectBoxes({ userId, isActive }: AuthorizedProjectsProps) {
  // One read per project: only once the section has been opened, and a page of boxes at a time.
  const [opened, setOpened] = useState(false);
  const projects = useInfiniteQuery({ ...employeeProjectsQueryOptions(userId), enabled: opened });
  const [choices, setChoices] = useState<ProjectChoices>({});
  const write = useResourceWrite(employeeWrites.assignProjects);
  const saving = write.isPending;
  const [saved, setSaved] = useState(false);

  // Every page read is drawn; the choices are kept by project id, so they outlast the reading of further pages.
  const eligible = projects.data?.pages.flatMap((page) => page.projects) ?? [];
  const hasChoices = Object.keys(choices).length > 0;
  // A further page, or the pages drawn read again after a save.
  const reading = projects.isFetching;

  async function save() {
    setSaved(false);
    // On a failure earlier projects stay written, and the choices stay so the user can retry;
    // on success the boxes keep the saved ticks until the lists have been read again.
    if (!(await write.run({ userId, choices })).ok) return;
    setChoices({});
    setSaved(true);
  }

  return (
    <details className="rounded-xl border border-ink/10 p-4" onToggle={(event) => event.currentTarget.open && setOpened(true)}>
      <summary className="cursor-pointer font-semibold text-ink">Authorized Projects</summary>
      <div className="mt-4 space-y-3">
        {saved ? <Notice>Projects saved.</Notice> : null}
        {projects.isError ? <ErrorNotice>{errorText(projects.error, REQUEST_FAILED_MESSAGE)}</ErrorNotice> : null}
        {write.error ? <ErrorNotice>{write.error}</ErrorNotice> : null}
        {projects.isPending ? <p className="text-sm text-graphite">Loading projects…</p> : null}
        {projects.isSuccess && !projects.hasNextPage && eligible.length === 0 ? (
          <p className="text-sm text-graphite">
            No eligible Projects. The Employee needs active access to the Project’s business.
          </p>
        ) : null}
        {eligible.length > 0 ? (
          <fieldset className="space-y-1">
            <legend className="sr-only">Projects</legend>
            {eligible.map((project) => (
              <label key={project.id} className="flex items-center gap-2 text-sm text-ink">
                <input
                  type="checkbox"
                  checked={isTicked(project, choices, userId)}
                  disabled={!isActive || saving}
                  onChange={(event) => {
                    setSaved(false);
                    setChoices({ ...choices, [project.id]: event.target.checked });
                  }}
                />
                {project.name}
              </label>
            ))}
          </fieldset>
        ) : null}
        {/* Until every list has been read the number of eligible projects is not known. */}
        {projects.hasNextPage ? <ShowMore busy={reading} onMore={() => void projects.fetchNextPage()} /> : null}
        <BusyButton
          busy={saving}
          type="button"
          className={primaryButtonClass + DISABLED}
          disabled={!isActive || !hasChoices || projects.isPending || projects.isError || reading || saving}
          onClick={() => void save()}
        >
          Save Projects
        </BusyButton>
      </div>
    </details>
  );
}
