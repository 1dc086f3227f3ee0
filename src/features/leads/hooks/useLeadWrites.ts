/**
 * The leads page's writes of a lead: create, edit, conversion, archive,
 * restore and deletion, each through its write of records/leads. The page has
 * one error line, the latest failure, cleared when another of these writes
 * starts or a question opens; a failed archive or deletion shows in its
 * question as well.
 */
import { useQueryClient } from "@tanstack/react-query";
import { useNavigate } from "react-router";
import { preloadRoute } from "@/lib/routePreload";
import { type Lead, type LeadInput } from "@/records/leads";
import { leadWrites } from "@/records/leads/leadWrites";
import { useResourceWrite, type ResourceWrite, type WriteOptions } from "@/records/resourceWrite";
import { refreshLeadQueries } from "../api/refreshLeadQueries";

export const ARCHIVED_NOTICE = "Lead archived. Linked calendar items are queued for cleanup.";

/**
 * A lead write whose refresh is the page's: the lists of `LEAD_WRITE_REFRESHES`,
 * then the calendar activities of the leads it touched, which must follow the
 * lead list (a lead new to it is read as well, a lead gone from it dropped).
 */
function useLeadWrite<TInput, TResult>(
  options: WriteOptions<TInput, TResult>,
  touched: (input: TInput) => number[],
  onSuccess?: () => void,
): ResourceWrite<TInput, TResult> {
  const queryClient = useQueryClient();
  return useResourceWrite(options, {
    onSuccess: async (_result, input) => {
      onSuccess?.();
      await refreshLeadQueries(queryClient, touched(input));
    },
  });
}

const none = () => [];
const theLead = (leadId: number) => [leadId];

export interface LeadWriteCallbacks {
  /** The service took the new lead. */
  onCreated(): void;
  /** The service took the edit. */
  onEdited(): void;
  onArchived(): void;
  onDeleted(): void;
  setNotice(text: string): void;
}

export function useLeadWrites(callbacks: LeadWriteCallbacks) {
  const navigate = useNavigate();
  const create = useLeadWrite(leadWrites.create, none, callbacks.onCreated);
  const update = useLeadWrite(leadWrites.update, ({ leadId }) => [leadId], callbacks.onEdited);
  const convert = useLeadWrite(leadWrites.convert, theLead);
  const restore = useLeadWrite(leadWrites.restore, theLead);
  const archive = useLeadWrite(leadWrites.archive, theLead, callbacks.onArchived);
  const remove = useLeadWrite(leadWrites.remove, theLead, callbacks.onDeleted);
  const writes: Pick<ResourceWrite<never, unknown>, "error" | "clearError">[] = [
    create,
    update,
    convert,
    restore,
    archive,
    remove,
  ];

  const clearErrors = () => writes.forEach((write) => write.clearError());
  function start<TInput, TResult>(write: ResourceWrite<TInput, TResult>, input: TInput) {
    clearErrors();
    return write.run(input);
  }

  return {
    saveNew: (body: LeadInput) => void start(create, body),
    saveEdit: (lead: Lead, body: LeadInput) => void start(update, { leadId: lead.id, body }),
    convert: async (lead: Lead) => {
      // The navigation waits for the projects page's code: it loads while the conversion and the refresh run.
      preloadRoute("/app/projects");
      const converted = await start(convert, lead.id);
      if (converted.ok) navigate(`/app/projects?projectId=${converted.value.project_id}`, { replace: true });
    },
    restore: (lead: Lead) => void start(restore, lead.id),
    archive: async (lead: Lead) => {
      if ((await start(archive, lead.id)).ok) callbacks.setNotice(ARCHIVED_NOTICE);
    },
    remove: (lead: Lead) => void start(remove, lead.id),
    clearErrors,
    error: writes.find((write) => write.error)?.error ?? null,
    archiveError: archive.error,
    removeError: remove.error,
    saving: create.isPending || update.isPending,
    converting: convert.isPending,
    restoring: restore.isPending,
    archiving: archive.isPending,
    deleting: remove.isPending,
  };
}
