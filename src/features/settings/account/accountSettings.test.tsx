import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createMemoryRouter, RouterProvider } from "react-router";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import type { CurrentUser } from "@/lib/currentUser";
import { PasswordSettings } from "./PasswordSettings";
import { ProfileSettings } from "./ProfileSettings";
import { AppearanceSettings } from "./AppearanceSettings";

vi.mock("@/lib/companyLogo", () => ({
  prepareCompanyLogo: async (file: File) => {
    if (file.type === "image/gif") throw new Error("Choose a PNG or JPG image.");
    return `data:${file.type};base64,UFJFUEFSRUQ=`;
  },
}));

let routes: Record<string, Handler>;
let requests: Array<{ key: string; body: unknown }>;

function withClient(ui: React.ReactNode, client = new QueryClient({ defaultOptions: { queries: { retry: false } } })) {
  render(<QueryClientProvider client={client}>{ui}</QueryClientProvider>);
  return client;
}

beforeEach(() => {
  routes = {};
  requests = [];
  useAuthStore.setState({ token: "token-dana" });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
      const key = routeKey(input, init);
      requests.push({ key, body: init.body ? JSON.parse(String(init.body)) : undefined });
      return routes[key]?.(init) ?? json(404, { detail: "Not Found" });
    }),
  );
});
afterEach(() => vi.unstubAllGlobals());

const dana: CurrentUser = {
  id: 1,
  email: "dana@example.com",
  full_name: "Dana Demo",
  role: "admin",
  is_owner: true,
  must_change_password: false,
  legal_acceptance_required: false,
  profile_photo_url: "data:image/png;base64,U1RPUkVE",
};

describe("ProfileSettings", () => {
  const photoFile = (type: string) => new File(["x"], "photo", { type });

  it("sends the trimmed name with the stored photo untouched, a new prepared photo, or null after removal", async () => {
    const onSave = vi.fn();
    render(<ProfileSettings user={dana} isSaving={false} onSave={onSave} />);
    const name = screen.getByLabelText("Name");
    await userEvent.clear(name);
    await userEvent.type(name, "  Dana Q. Demo  ");
    await userEvent.click(screen.getByRole("button", { name: "Save Profile" }));
    expect(onSave).toHaveBeenLastCalledWith({ full_name: "Dana Q. Demo", profile_photo_url: dana.profile_photo_url });

    await userEvent.upload(screen.getByLabelText("Upload Photo"), photoFile("image/jpeg"));
    await waitFor(() =>
      expect(screen.getByRole("img", { name: "Profile photo" })).toHaveAttribute("src", "data:image/jpeg;base64,UFJFUEFSRUQ="),
    );
    await userEvent.click(screen.getByRole("button", { name: "Save Profile" }));
    expect(onSave).toHaveBeenLastCalledWith({
      full_name: "Dana Q. Demo",
      profile_photo_url: "data:image/jpeg;base64,UFJFUEFSRUQ=",
    });

    await userEvent.click(screen.getByRole("button", { name: "Remove Photo" }));
    expect(screen.queryByRole("button", { name: "Remove Photo" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Save Profile" }));
    expect(onSave).toHaveBeenLastCalledWith({ full_name: "Dana Q. Demo", profile_photo_url: null });
  });

  it("keeps the previous photo and says why when a picture is refused", async () => {
    render(<ProfileSettings user={dana} isSaving={false} onSave={vi.fn()} />);
    await userEvent.upload(screen.getByLabelText("Upload Photo"), photoFile("image/gif"));
    expect(await screen.findByRole("alert")).toHaveTextContent("Choose a PNG or JPG image.");
    expect(screen.getByRole("img", { name: "Profile photo" })).toHaveAttribute("src", dana.profile_photo_url);
  });

  it("keeps Save Profile disabled for a blank name and while saving, and follows new values from the server", async () => {
    const { rerender } = render(<ProfileSettings user={dana} isSaving={false} onSave={vi.fn()} />);
    await userEvent.clear(screen.getByLabelText("Name"));
    await userEvent.type(screen.getByLabelText("Name"), "   ");
    expect(screen.getByRole("button", { name: "Save Profile" })).toBeDisabled();
    rerender(<ProfileSettings user={{ ...dana, full_name: "Dana Renamed" }} isSaving={true} onSave={vi.fn()} />);
    expect(screen.getByLabelText("Name")).toHaveValue("Dana Renamed");
    expect(screen.getByRole("button", { name: "Saving…" })).toBeDisabled();
  });
});

describe("PasswordSettings", () => {
  function renderForm() {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    client.setQueryData(["current-user"], dana);
    const router = createMemoryRouter(
      [
        { path: "/app/settings", element: <PasswordSettings /> },
        { path: "/login", element: <p>Sign-in page</p> },
      ],
      { initialEntries: ["/app/settings"] },
    );
    withClient(<RouterProvider router={router} />, client);
    return { client, router };
  }

  async function fill(current: string, next: string, confirmation: string) {
    await userEvent.type(screen.getByLabelText("Current password"), current);
    await userEvent.type(screen.getByLabelText("New password"), next);
    await userEvent.type(screen.getByLabelText("Confirm new password"), confirmation);
  }

  it("is marked up for password managers and never lets the browser post the form", async () => {
    renderForm();
    const form = document.getElementById("settings-change-password-form") as HTMLFormElement;
    expect(form).toHaveAttribute("name", "change-password");
    expect(form).toHaveAttribute("action", "/api/v1/auth/change-password");
    expect(document.getElementById("settings-password-username")).toHaveValue("dana@example.com");
    expect(screen.getByRole("button", { name: "Show current password" })).toBeInTheDocument();
    expect(screen.getByText(/^Use 8–1024 characters\./)).toBeInTheDocument();
    // Mismatch, and a request that fails: the browser's own submission is prevented either way.
    await fill("old-secret", "new-secret-1", "new-secret-2");
    expect(fireEvent.submit(form)).toBe(false);
    expect(await screen.findByRole("alert")).toHaveTextContent("New passwords do not match.");
    expect(requests).toEqual([]);
    await userEvent.clear(screen.getByLabelText("Confirm new password"));
    await userEvent.type(screen.getByLabelText("Confirm new password"), "new-secret-1");
    expect(fireEvent.submit(form)).toBe(false);
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Not Found (HTTP 404). The connected VELMORA backend does not include the password-change route.",
    );
    expect(requests.map((request) => request.body)).toEqual([
      { current_password: "old-secret", new_password: "new-secret-1", confirm_new_password: "new-secret-1" },
    ]);
  });

  it("keeps the typed values after a refusal, and after success signs out to the sign-in page", async () => {
    routes["POST /auth/change-password"] = () => json(400, { detail: "Current password is incorrect." });
    const { client, router } = renderForm();
    await fill("wrong", " new secret ", " new secret ");
    await userEvent.click(screen.getByRole("button", { name: "Change Password" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Current password is incorrect.");
    expect(screen.getByLabelText("Current password")).toHaveValue("wrong");
    expect(requests[0].body).toMatchObject({ new_password: " new secret " });

    routes["POST /auth/change-password"] = () => new Response(null, { status: 204 });
    await userEvent.click(screen.getByRole("button", { name: "Change Password" }));
    await screen.findByText("Sign-in page");
    expect(router.state.location).toMatchObject({ pathname: "/login", search: "?passwordChanged=1" });
    expect(router.state.historyAction).toBe("REPLACE");
    expect(useAuthStore.getState().token).toBeNull();
    expect(client.getQueryCache().getAll()).toEqual([]);
  });
});

describe("AppearanceSettings", () => {
  it("switches dark mode off and back after a refused save, and is disabled without an e-mail", async () => {
    routes["GET /settings/appearance"] = () => json(200, { appearance: "dark" });
    routes["PUT /settings/appearance"] = () => json(500, { detail: "Down" });
    withClient(<AppearanceSettings account="dana@example.com" />);
    const toggle = screen.getByRole("switch", { name: "Dark mode" });
    expect(toggle).toHaveAttribute("aria-checked", "true");
    await userEvent.click(toggle);
    expect(await screen.findByText("Appearance could not be saved. Please try again.")).toBeInTheDocument();
    expect(toggle).toHaveAttribute("aria-checked", "true");
    expect(requests.find((request) => request.key === "PUT /settings/appearance")?.body).toEqual({ appearance: "light" });
    document.body.innerHTML = "";
    withClient(<AppearanceSettings account={undefined} />);
    expect(screen.getByRole("switch", { name: "Dark mode" })).toBeDisabled();
  });
});
