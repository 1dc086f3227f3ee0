// Uploading one file: the three checks in their order before any request,
// then the file inside the JSON body as a data URL.
import { apiRequest } from "@/lib/api";
import { DOCUMENT_MEDIA_TYPES, MAX_DOCUMENT_BYTES, type OpenFolder } from "./documentsApi";

export const FILE_SIZE_MESSAGE = "Choose a file between 1 byte and 5 MB.";
export const FILE_TYPE_MESSAGE = "Choose a PDF, text, PNG or JPEG file.";
export const FILE_READ_MESSAGE = "Unable to read file.";

/** "data:<media type>;base64,<Base64 of the bytes>". */
function readAsDataUrl(file: File, mediaType: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onerror = () => reject(new Error(FILE_READ_MESSAGE));
    reader.onload = () => {
      const url = typeof reader.result === "string" ? reader.result : "";
      const comma = url.indexOf(",");
      if (!url.startsWith("data:") || comma < 0) reject(new Error(FILE_READ_MESSAGE));
      else resolve(`data:${mediaType};base64,${url.slice(comma + 1)}`);
    };
    reader.readAsDataURL(file);
  });
}

export async function uploadCompanyDocument(file: File, title: string, folderId: OpenFolder): Promise<void> {
  if (file.size === 0 || file.size > MAX_DOCUMENT_BYTES) throw new Error(FILE_SIZE_MESSAGE);
  if (!(DOCUMENT_MEDIA_TYPES as readonly string[]).includes(file.type)) throw new Error(FILE_TYPE_MESSAGE);
  let fileUrl: string;
  try {
    fileUrl = await readAsDataUrl(file, file.type);
  } catch {
    throw new Error(FILE_READ_MESSAGE);
  }
  const body: Record<string, unknown> = { title, filename: file.name, file_url: fileUrl };
  if (folderId !== null) body.folder_id = folderId;
  await apiRequest("/documents", { method: "POST", body: JSON.stringify(body) });
}
