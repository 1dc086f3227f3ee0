import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useAuthStore } from "@/lib/tokenStore";
import { routeKey } from "@/test/fakeApi";
import type { SaveBlobResult } from "@/lib/saveBlobToDevice";
import { DataExportSettings } from "./DataExportSettings";

const saved = vi.hoisted(() => ({ results: [] as Array<SaveBlobResult | Error>, blobs: [] as Array<Blob | Uint8Array> }));
vi.mock("@/lib/saveBlobToDevice", async (original) => ({
  ...(await original<typeof import("@/lib/saveBlobToDevice")>()),
  saveBlobToDevice: vi.fn(async (blob: Blob | Uint8Array) => {
    saved.blobs.push(blob);
    const next = saved.results.shift() ?? "saved";
    if (next instanceof Error) throw next;
    return next;
  }),
}));

const ZIP = new Uint8Array([0x50, 0x4b, 0x03, 0x04, 7, 7]);

describe("DataExportSettings", () => {
  let exports: number;
  let answer: () => Response | Promise<Response>;
  beforeEach(() => {
    exports = 0;
    saved.results = [];
    saved.blobs = [];
    answer = () => new Response(ZIP, { headers: { "Content-Type": "application/zip" } });
    useAuthStore.setState({ token: "token-dana" });
    vi.stubGlobal(
      "fetch",
      vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
        expect(routeKey(input, init)).toBe("POST /settings/data-export");
        exports += 1;
        return answer();
      }),
    );
  });
  afterEach(() => vi.unstubAllGlobals());

  const button = () => screen.getByRole("button");

  it.each<[SaveBlobResult, string]>([
    ["saved", "Your export was saved."],
    ["download-started", "Download started. Check your browser downloads."],
    ["share-opened", "Use the share sheet to save the ZIP to Files or another destination."],
  ])("reports %s and builds a fresh export next time", async (result, text) => {
    saved.results = [result];
    render(<DataExportSettings />);
    await userEvent.click(button());
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(button()).toHaveTextContent("Export Your Data");
    await userEvent.click(button());
    await waitFor(() => expect(exports).toBe(2));
  });

  it("keeps the archive after a cancelled save and saves the same bytes again without a new request", async () => {
    saved.results = ["cancelled", "saved"];
    render(<DataExportSettings />);
    await userEvent.click(button());
    expect(await screen.findByText("Save cancelled. You can try saving again.")).toBeInTheDocument();
    expect(button()).toHaveTextContent("Save Export Again");

    let release!: () => void;
    saved.results = [];
    const gate = new Promise<void>((resolve) => (release = resolve));
    const { saveBlobToDevice } = await import("@/lib/saveBlobToDevice");
    vi.mocked(saveBlobToDevice).mockImplementationOnce(async (blob) => {
      saved.blobs.push(blob);
      await gate;
      return "saved";
    });
    await userEvent.click(button());
    expect(screen.getByText("Preparing to save…")).toBeInTheDocument();
    expect(button()).toHaveTextContent("Exporting…");
    expect(button()).toBeDisabled();
    release();
    expect(await screen.findByText("Your export was saved.")).toBeInTheDocument();
    expect(exports).toBe(1);
    expect(saved.blobs[1]).toBe(saved.blobs[0]);
    expect(button()).toHaveTextContent("Export Your Data");
  });

  it("sends one request for two quick clicks", async () => {
    let release!: (response: Response) => void;
    answer = () => new Promise<Response>((resolve) => (release = resolve));
    render(<DataExportSettings />);
    const first = button();
    first.click();
    first.click();
    expect(await screen.findByText("Generating your export…")).toBeInTheDocument();
    release(new Response(ZIP, { headers: { "Content-Type": "application/zip" } }));
    expect(await screen.findByText("Your export was saved.")).toBeInTheDocument();
    expect(exports).toBe(1);
    expect(saved.blobs).toHaveLength(1);
  });

  it.each<[string, () => Response, string]>([
    [
      "a text answer",
      () => new Response("nope", { headers: { "Content-Type": "application/zip" } }),
      "The server did not return a valid export ZIP. Please try again.",
    ],
    ["a refusal", () => new Response(JSON.stringify({ detail: "Exports are paused." }), { status: 503 }), "Exports are paused."],
  ])("shows the failure of %s and saves nothing", async (_name, response, message) => {
    answer = response;
    render(<DataExportSettings />);
    await userEvent.click(button());
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(screen.queryByRole("status")).toBeNull();
    expect(saved.blobs).toHaveLength(0);
    expect(button()).toHaveTextContent("Export Your Data");
  });

  it("keeps the archive after a failed save: the next click only saves", async () => {
    saved.results = [new Error("Unable to write /media/usb/export.zip: No space left on device"), new Error("")];
    render(<DataExportSettings />);
    await userEvent.click(button());
    expect(await screen.findByRole("alert")).toHaveTextContent("No space left on device");
    expect(button()).toHaveTextContent("Save Export Again");
    await userEvent.click(button());
    await waitFor(() =>
      expect(screen.getByRole("alert")).toHaveTextContent("Your export could not be downloaded. Please try again."),
    );
    await userEvent.click(button());
    expect(await screen.findByText("Your export was saved.")).toBeInTheDocument();
    expect(exports).toBe(1);
    expect(new Set(saved.blobs).size).toBe(1);
  });
});
