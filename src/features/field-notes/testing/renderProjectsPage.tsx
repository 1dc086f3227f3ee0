// The projects page rendered over the fake projects service, with the router's
// address shown for the tests to read.
import { configure, render, screen } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { UndoProvider } from "@/components/UndoProvider";
import { Where } from "@/test/Where";
import { FieldNotesPage } from "../FieldNotesPage";
import { installProjectsService, type ServiceFixtures, type WriteHandler } from "./testProjectsService";

// The page waits on several lists; a loaded machine answers slower than the one-second default.
configure({ asyncUtilTimeout: 5000 });

export function renderProjectsPage(
  path = "/app/projects",
  writes: Record<string, WriteHandler> = {},
  prepare?: (fixtures: ServiceFixtures) => void,
) {
  const service = installProjectsService(writes, prepare);
  drawProjectsPage(new QueryClient({ defaultOptions: { queries: { retry: false } } }), path);
  return service;
}

/** The page drawn over the installed service with `queryClient`: drawn again with the same client, a later visit. */
export function drawProjectsPage(queryClient: QueryClient, path = "/app/projects") {
  return render(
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
}

/** The router's address now. */
export const where = () => screen.getByTestId("where").textContent;
