import { render, screen } from "@testing-library/react";
import { renderStandaloneRoute } from "./standaloneRoute";

vi.mock("../features/start/StartPage", () => ({ StartPage: () => <h1>Landing page</h1> }));

describe("renderStandaloneRoute", () => {
  it.each(["/", "/app", "/start-now", "/app/start", "/login"])("leaves %s to the application", (path) => {
    expect(renderStandaloneRoute(path)).toBeNull();
  });

  it.each(["/start", "/start/", "/start///"])("serves %s as the landing page", async (path) => {
    render(renderStandaloneRoute(path)!);
    expect(await screen.findByRole("heading", { name: "Landing page" })).toBeInTheDocument();
  });
});
