import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { ErrorNotice, Field, formButtonClass, formInputClass, formSelectClass } from "@/components/form";
import { apiRequest } from "@/lib/api";
import { isBlankText } from "@/lib/blankText";
import { financeBase, financeKeys, financeQueries, useFinanceList } from "@/features/finance/api/financeApi";

export interface SmallPrintEditorProps {
  businessId: number;
  value: string;
  onChange: (text: string) => void;
  disabled?: boolean;
  canSave?: boolean;
}

const SAVE_FAILED = "Unable to save this message.";

/** The small print of an estimate or invoice, with the business's saved messages to pick or add to. */
export function SmallPrintEditor({ businessId, value, onChange, disabled = false, canSave = true }: SmallPrintEditorProps) {
  const queryClient = useQueryClient();
  const messages = useFinanceList(financeQueries.messages(businessId));
  const [name, setName] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const [status, setStatus] = useState("");
  const locked = disabled || saving;
  const chosen = (messages.data ?? []).find((message) => message.body === value);

  // Saved beside the workspace's actions: its own flag, not the runner's.
  const save = async () => {
    setSaving(true);
    setError("");
    try {
      await apiRequest(`${financeBase(businessId)}/messages`, {
        method: "POST",
        body: JSON.stringify({ title: name.trim(), body: value.trim() }),
      });
      await queryClient.invalidateQueries({ queryKey: financeKeys.messages(businessId) });
      setName("");
      setStatus("Message saved.");
    } catch (failure) {
      setError(failure instanceof Error && failure.message ? failure.message : SAVE_FAILED);
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="space-y-2">
      <Field label="Saved Messages">
        <select
          className={formSelectClass}
          disabled={locked}
          value={chosen ? String(chosen.id) : ""}
          onChange={(event) => {
            const picked = messages.data?.find((message) => String(message.id) === event.target.value);
            if (picked) onChange(picked.body);
          }}
        >
          <option value="">Custom Message</option>
          {(messages.data ?? []).map((message) => (
            <option key={message.id} value={message.id}>
              {message.title}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Small Print">
        <textarea
          className={formInputClass}
          rows={5}
          maxLength={5000}
          disabled={locked}
          value={value}
          onChange={(event) => {
            onChange(event.target.value);
            setStatus("");
          }}
        />
      </Field>
      {messages.isError ? (
        <ErrorNotice>Saved messages could not be loaded. You can still type your small print.</ErrorNotice>
      ) : null}
      {canSave ? (
        <details>
          <summary className="cursor-pointer font-semibold">Save As A Message</summary>
          <div className="mt-2 space-y-2">
            <Field label="Message Name">
              <input
                className={formInputClass}
                maxLength={100}
                disabled={locked}
                value={name}
                onChange={(event) => setName(event.target.value)}
              />
            </Field>
            <button
              type="button"
              className={formButtonClass}
              disabled={locked || isBlankText(name) || !value.trim()}
              onClick={() => void save()}
            >
              {saving ? "Saving…" : "Save Message"}
            </button>
          </div>
        </details>
      ) : null}
      {error ? <ErrorNotice>{error}</ErrorNotice> : null}
      {status ? <p role="status">{status}</p> : null}
    </div>
  );
}
