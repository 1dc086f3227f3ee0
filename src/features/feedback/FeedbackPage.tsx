// Improvements: every user sends requests to the VELMORA team; administrators
// also see the account's improvements, edit, complete, archive, restore, delete
// them for good and copy them.
import { useEffect, useReducer } from "react";
import { useQuery } from "@tanstack/react-query";
import { PageFrame, useConfirmation } from "@/components";
import { SelectionToolbar, copyText } from "@/components/copyForAi";
import { ErrorNotice } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useCurrentUser } from "@/lib/currentUser";
import { useResourceWrite } from "@/records/resourceWrite";
import { improvementsQueryOptions, type Improvement } from "./api/feedbackApi";
import { improvementWrites } from "./api/improvementWrites";
import { submissionOf } from "./lib/captureForm";
import { feedbackPageReducer, initialFeedbackPage, type FeedbackView } from "./lib/feedbackPageState";
import { aiText, checklistText, copyItems, prepareAiBlocks, selectedTitlesText } from "./lib/improvementCopy";
import { QuickCapture } from "./components/QuickCapture";
import { ImprovementCard } from "./components/ImprovementCard";
import { ImprovementList } from "./components/ImprovementList";
import { useImprovementWrites } from "./hooks/useImprovementWrites";

export type { Improvement } from "./api/feedbackApi";
export { IMPROVEMENT_MODULES } from "./lib/improvementLabels";
export { formatImprovementForAi } from "./lib/improvementCopy";
export { ImprovementCard } from "./components/ImprovementCard";

const tabClass = (on: boolean) =>
  `h-9 px-3 text-sm font-semibold ${on ? "bg-pine text-icon-inverse" : "bg-surface text-graphite hover:bg-linen"}`;

function Figure({ label, value }: { label: string; value: number }) {
  return (
    <div
      role="group"
      aria-label={`${label}: ${value}`}
      className="rounded-lg border border-ink/10 bg-surface px-3 py-1 text-center"
    >
      <span className="block text-lg font-semibold text-ink">{value}</span>
      <span className="block text-xs text-graphite">{label}</span>
    </div>
  );
}

export function FeedbackPage() {
  const user = useCurrentUser();
  // Until the current user has loaded, everyone sees what an employee sees.
  const admin = user.data?.role === "admin";
  const [state, dispatch] = useReducer(feedbackPageReducer, initialFeedbackPage);
  const { view, form, error, success, editingId, selecting, selected } = state;
  const { confirm, confirmation } = useConfirmation();
  const writes = useImprovementWrites(dispatch);
  const submission = useResourceWrite(improvementWrites.submit, {
    onSuccess: () => dispatch({ type: "submitted" }),
    onFailure: (text) => dispatch({ type: "submitFailed", text }),
  });

  const list = useQuery({ ...improvementsQueryOptions(view === "archived"), enabled: admin });
  const shown = (list.data ?? []).filter((item) => (view === "archived" ? item.archived_at !== null : item.archived_at === null));
  const loaded = list.isSuccess ? shown : [];
  const completeCount = loaded.filter((item) => item.status === "complete").length;
  useEffect(() => (list.data ? prepareAiBlocks(list.data) : undefined), [list.data]);

  const submit = () => {
    if (isBlankText(form.title)) {
      dispatch({ type: "titleMissing" });
      return;
    }
    dispatch({ type: "submitting" });
    void submission.run(submissionOf(form));
  };

  const switchView = (next: FeedbackView) => dispatch({ type: "switchView", view: next });

  const items = copyItems(shown, selected);
  const copyActions = [
    {
      label: "Copy Selected",
      disabled: selected.size === 0,
      onCopy: () => void copyText(selectedTitlesText(copyItems(shown, selected))),
    },
    { label: "Copy Checklist", disabled: items.length === 0, onCopy: () => void copyText(checklistText(items)) },
    { label: "Copy for AI", disabled: items.length === 0, onCopy: () => void copyText(aiText(items)) },
    { label: "Export for AI", disabled: items.length === 0, onCopy: () => void copyText(aiText(items)) },
  ];

  const deleteForGood = async (improvement: Improvement) => {
    const yes = await confirm(`Permanently delete "${improvement.title}"? This cannot be undone.`, {
      title: "Delete Improvement",
      confirmLabel: "Delete",
      danger: true,
    });
    if (yes) await writes.removeForGood(improvement);
  };

  const errorLine = error ? <ErrorNotice>{error}</ErrorNotice> : null;
  const showCapture = !admin || view === "active";

  return (
    <PageFrame
      title="Improvements"
      actions={
        admin ? (
          <>
            <Figure label="Open" value={loaded.length - completeCount} />
            <Figure label="Complete" value={completeCount} />
          </>
        ) : undefined
      }
    >
      {admin && (
        <div className="flex flex-wrap items-center gap-3">
          <div role="group" aria-label="View" className="inline-flex overflow-hidden rounded-lg border border-ink/15">
            <button
              type="button"
              aria-pressed={view === "active"}
              className={tabClass(view === "active")}
              onClick={() => switchView("active")}
            >
              Active
            </button>
            <button
              type="button"
              aria-pressed={view === "archived"}
              className={tabClass(view === "archived")}
              onClick={() => switchView("archived")}
            >
              Archived
            </button>
          </div>
          <SelectionToolbar
            enabled={selecting}
            selectedCount={selected.size}
            totalCount={shown.length}
            onToggleEnabled={() => dispatch({ type: "toggleSelecting" })}
            onSelectAll={() => dispatch({ type: "select", ids: shown.map((item) => item.id) })}
            onClear={() => dispatch({ type: "select", ids: [] })}
            copyActions={copyActions}
          />
        </div>
      )}
      {showCapture ? (
        <QuickCapture
          form={form}
          onChange={(next) => dispatch({ type: "changeForm", form: next })}
          onSubmit={submit}
          sending={submission.isPending}
          success={success}
          errorLine={errorLine}
        />
      ) : (
        // The archived view has no capture form: its failures show here.
        errorLine
      )}
      {admin && (
        <section aria-label="Improvement list">
          {list.isError ? (
            <p className="text-sm text-red-700">Feedback could not load.</p>
          ) : list.isPending ? (
            <p className="text-sm text-graphite">Loading feedback</p>
          ) : shown.length === 0 ? (
            <p className="text-sm text-graphite">{view === "active" ? "No feedback yet" : "No archived improvements yet"}</p>
          ) : (
            <ImprovementList
              items={shown}
              renderCard={(improvement) => (
                <ImprovementCard
                  improvement={improvement}
                  selecting={selecting}
                  selected={selected.has(improvement.id)}
                  onToggleSelected={() => dispatch({ type: "toggleSelected", id: improvement.id })}
                  editing={editingId === improvement.id}
                  onEdit={() => dispatch({ type: "edit", id: improvement.id })}
                  onCancelEdit={() => dispatch({ type: "edit", id: null })}
                  onSave={(changes) => writes.save(improvement, changes)}
                  archivedView={view === "archived"}
                  onArchive={() => writes.archive(improvement)}
                  onRestore={() => writes.restore(improvement)}
                  onDelete={() => void deleteForGood(improvement)}
                  busy={writes.busy}
                />
              )}
            />
          )}
        </section>
      )}
      {confirmation}
    </PageFrame>
  );
}
