import { useEffect, useState } from "react";
import { PdfPageViewer } from "./PdfPageViewer";

/** Plain text as text, a PDF page by page, a picture scaled to fit. */
export function DocumentPreview({ file, mediaType, title }: { file: Blob; mediaType: string; title: string }) {
  if (mediaType === "text/plain") return <TextPreview file={file} />;
  if (mediaType === "application/pdf") return <PdfPageViewer file={file} />;
  return <PicturePreview file={file} mediaType={mediaType} title={title} />;
}

function TextPreview({ file }: { file: Blob }) {
  const [text, setText] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    // Blob.text() decodes UTF-8; the text only ever becomes a text node.
    void file.text().then((decoded) => current && setText(decoded));
    return () => {
      current = false;
    };
  }, [file]);
  return (
    <pre
      data-testid="document-text"
      className="max-h-[65vh] overflow-y-auto rounded-lg border border-ink/10 bg-ink/5 p-4 text-sm break-words whitespace-pre-wrap"
    >
      {text ?? ""}
    </pre>
  );
}

function PicturePreview({ file, mediaType, title }: { file: Blob; mediaType: string; title: string }) {
  const [address, setAddress] = useState<string | null>(null);
  useEffect(() => {
    const url = URL.createObjectURL(new Blob([file], { type: mediaType }));
    setAddress(url);
    return () => {
      URL.revokeObjectURL(url);
      setAddress(null);
    };
  }, [file, mediaType]);
  if (!address) return <p role="status">Loading image…</p>;
  return <img src={address} alt={title} className="mx-auto block max-h-[65vh] max-w-full object-contain" />;
}
