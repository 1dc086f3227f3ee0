// The projects page rendered over the fake projects service, with the router's
// address shown for the tests to read.
import { configure, render, screen } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { UndoProvider } from "@/components/UndoProvider";
import { Where } from "@/test/Where";
import { FieldNotesPage } from "../FieldNotesPage";
import { installProjectsService, type ServiceFixtures, type WriteHandler } from "../components/testProjectsService";

// The page waits on several lists; a loaded machine answers slower than the one-second default.
configure({ asyncUtilTimeout: 5000 });

export function renderProjectsPage(
  path = "/app/projects",
  writes: Record<string, WriteHandler> = {},
  prepare?: (fixtures: ServiceFixtures) => void,
) {
  const service = installProjectsService(writes, prepare);
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <UndoProvider>
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route path="/app/projects" element={<FieldNotesPage />} />
          </Routes>
          <Where />
        </MemoryRouter>
      </UndoProvider>
    </QueryClientProvider>,
  );
  return service;
}

/** The router's address now. */
export const where = () => screen.getByTestId("where").textContent;
