import { useState } from "react";
import { ErrorNotice, Field, formButtonClass, formInputClass, formSelectClass } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useResourceWrite } from "@/records/resourceWrite";
import { financeQueries, useFinanceList } from "@/features/finance/api/financeApi";
import { messageWrites } from "../api/messageWrites";

export interface SmallPrintEditorProps {
  businessId: number;
  value: string;
  onChange: (text: string) => void;
  disabled?: boolean;
  canSave?: boolean;
}

/** The small print of an estimate or invoice, with the business's saved messages to pick or add to. */
export function SmallPrintEditor({ businessId, value, onChange, disabled = false, canSave = true }: SmallPrintEditorProps) {
  const messages = useFinanceList(financeQueries.messages(businessId));
  const [name, setName] = useState("");
  const [status, setStatus] = useState("");
  // Saved beside the workspace's writes: its own busy state, not the workspace's.
  const save = useResourceWrite(messageWrites.save(businessId), {
    onSuccess: () => {
      setName("");
      setStatus("Message saved.");
    },
  });
  const locked = disabled || save.isPending;
  const chosen = (messages.data ?? []).find((message) => message.body === value);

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
              onClick={() => void save.run({ title: name.trim(), body: value.trim() })}
            >
              {save.isPending ? "Saving…" : "Save Message"}
            </button>
          </div>
        </details>
      ) : null}
      {save.error ? <ErrorNotice>{save.error}</ErrorNotice> : null}
      {status ? <p role="status">{status}</p> : null}
    </div>
  );
}
