import { installFakeShell } from "../../../lib/desktop/testing";
import { base64ToBytes } from "../../../lib/desktop/base64";
import { useAuthStore } from "../../../lib/tokenStore";
import * as api from "./consoleApi";

const ok = () => new Response(JSON.stringify([]), { status: 200 });

let sent: Array<{ method: string; path: string; body: unknown }>;

beforeEach(() => {
  sent = [];
  useAuthStore.setState({ token: "operator-token" });
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    sent.push({
      method: init.method ?? "GET",
      path: `${url.pathname.replace(/^\/api\/v1/, "")}${url.search}`,
      body: typeof init.body === "string" ? JSON.parse(init.body) : init.body,
    });
    return ok();
  });
});

afterEach(() => {
  vi.restoreAllMocks();
  delete window.__VELMORA_IPC__;
});

describe("console requests", () => {
  it.each([
    ["getConsoleCustomers", () => api.getConsoleCustomers(), "GET", "/console/customers", undefined],
    [
      "setCustomerEnabled",
      () => api.setCustomerEnabled(7, false, "Acme"),
      "PATCH",
      "/console/customers/7/enabled",
      { enabled: false, confirmation_name: "Acme" },
    ],
    [
      "getCustomerDeletionPreview",
      () => api.getCustomerDeletionPreview("c/1"),
      "GET",
      "/console/customers/c%2F1/deletion-preview",
      undefined,
    ],
    [
      "deleteConsoleCustomer",
      () => api.deleteConsoleCustomer(7, "Acme ", true),
      "DELETE",
      "/console/customers/7",
      { confirmation_name: "Acme ", skip_backup: true },
    ],
    [
      "getAccountDeletionRequests",
      () => api.getAccountDeletionRequests(),
      "GET",
      "/console/account-deletion-requests",
      undefined,
    ],
    [
      "approveAccountDeletionRequest",
      () => api.approveAccountDeletionRequest(3),
      "POST",
      "/console/account-deletion-requests/3/approve",
      undefined,
    ],
    [
      "denyAccountDeletionRequest",
      () => api.denyAccountDeletionRequest(3),
      "POST",
      "/console/account-deletion-requests/3/deny",
      undefined,
    ],
    ["getConsoleAnnouncements", () => api.getConsoleAnnouncements(100), "GET", "/console/announcements?offset=100", undefined],
    [
      "getAnnouncementReceipts",
      () => api.getAnnouncementReceipts(5, 0),
      "GET",
      "/console/announcements/5/receipts?offset=0",
      undefined,
    ],
    ["getConsoleReviews", () => api.getConsoleReviews(), "GET", "/console/reviews", undefined],
    ["setReviewPublished", () => api.setReviewPublished(9, true), "PATCH", "/console/reviews/9", { published: true }],
    ["getConsoleImprovements", () => api.getConsoleImprovements(), "GET", "/console/improvements", undefined],
    [
      "updateImprovementStatus",
      () => api.updateImprovementStatus(4, "planned"),
      "PATCH",
      "/console/improvements/4",
      { status: "planned" },
    ],
    ["deleteConsoleImprovement", () => api.deleteConsoleImprovement(4), "DELETE", "/console/improvements/4", undefined],
  ])("%s", async (_name, call, method, path, body) => {
    await call();
    expect(sent).toEqual([{ method, path, body }]);
  });

  it("carries the permanent deletion's JSON body through the shell's HTTP facility too", async () => {
    vi.mocked(window.fetch).mockImplementation(() => {
      throw new Error("the browser's fetch must not be used inside the shell");
    });
    const shell = installFakeShell((command) => {
      if (command === "http.fetch") return 1;
      if (command === "http.fetch_send") return { status: 204, statusText: "No Content", url: "", headers: [], rid: 1 };
      return null;
    });
    await api.deleteConsoleCustomer("tenant-9", "Sandbox Builders", false);
    const fetchCall = shell.calls.find((call) => call.command === "http.fetch")!;
    expect(fetchCall.args.method).toBe("DELETE");
    expect(String(fetchCall.args.url)).toMatch(/\/console\/customers\/tenant-9$/);
    const body = new TextDecoder().decode(base64ToBytes(fetchCall.args.body as string));
    expect(JSON.parse(body)).toEqual({ confirmation_name: "Sandbox Builders", skip_backup: false });
    expect(fetchCall.args.headers).toContainEqual(["content-type", "application/json"]);
  });
});
