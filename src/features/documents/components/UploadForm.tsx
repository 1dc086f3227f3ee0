import { useRef, useState, type FormEvent } from "react";
import { Loader2 } from "lucide-react";
import { Field, formInputClass, primaryButtonClass } from "@/components/form";
import { MAX_DOCUMENT_BYTES } from "../api/documentsApi";
import { FILE_SIZE_MESSAGE } from "../api/uploadCompanyDocument";

interface UploadFormProps {
  uploading: boolean;
  /** Runs the upload; resolves true on success, when the form empties. */
  onUpload: (file: File, title: string) => Promise<boolean>;
  onRefuse: (message: string) => void;
}

/** Title and file; after a failure both stay as they were. */
export function UploadForm({ uploading, onUpload, onRefuse }: UploadFormProps) {
  const [title, setTitle] = useState("");
  const [file, setFile] = useState<File | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (uploading) return;
    if (!file || file.size === 0 || file.size > MAX_DOCUMENT_BYTES) return onRefuse(FILE_SIZE_MESSAGE);
    if (await onUpload(file, title)) {
      setTitle("");
      setFile(null);
      if (fileInput.current) fileInput.current.value = "";
    }
  }

  return (
    <form aria-label="Upload a document" className="flex flex-col gap-4" onSubmit={(event) => void submit(event)}>
      <Field label="Title">
        <input
          className={formInputClass}
          required
          maxLength={255}
          placeholder="For example, Site safety guide"
          value={title}
          disabled={uploading}
          onChange={(event) => setTitle(event.target.value)}
        />
      </Field>
      <Field label="File">
        <input
          ref={fileInput}
          type="file"
          className={formInputClass}
          required
          accept="application/pdf,text/plain,image/png,image/jpeg,.pdf,.txt,.png,.jpg,.jpeg"
          disabled={uploading}
          onChange={(event) => setFile(event.target.files?.[0] ?? null)}
        />
      </Field>
      <p className="text-sm text-graphite">PDF, text, PNG or JPEG. Maximum 5 MB.</p>
      <div>
        <button type="submit" className={`${primaryButtonClass} disabled:opacity-60`} disabled={uploading}>
          {uploading && <Loader2 aria-hidden="true" className="h-4 w-4 animate-spin" />}
          {uploading ? "Uploading…" : "Upload"}
        </button>
      </div>
    </form>
  );
}
