/**
 * Part of the entry when a signed-in page load opens the leads: the modules of
 * the guard, the shell and the page are asked for beside the application's,
 * instead of after the application's module has run and its route was chosen.
 * The route asks for the same modules and finds them loaded or on their way.
 */
export function startLeadsModules(): void {
  for (const load of [
    () => import("@/features/auth/ProtectedRoute"),
    () => import("@/components/layout/AppShell"),
    () => import("@/features/leads/LeadsPage"),
  ]) {
    // A module that fails here fails the route's own import again, which shows its recovery screen.
    load().catch(() => undefined);
  }
}
