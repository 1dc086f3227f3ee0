// Pages load on demand; while a page module arrives the whole screen says so.
import { Suspense, lazy, type ComponentType, type ReactNode } from "react";

export function PageLoadingFallback() {
  return (
    <main className="grid min-h-screen place-items-center bg-linen text-sm font-semibold text-graphite">
      Loading VELMORA…
    </main>
  );
}

export function withPageSuspense(element: ReactNode) {
  return <Suspense fallback={<PageLoadingFallback />}>{element}</Suspense>;
}

/**
 * A page component taken from a named export of a module loaded on first render,
 * or earlier through `preload` (a route can start it when it is chosen). The
 * module is asked for once; after a failure the next attempt asks again.
 */
export function lazyPage<Module, Name extends keyof Module>(load: () => Promise<Module>, name: Name) {
  type Page = Module[Name] extends ComponentType<infer Props> ? ComponentType<Props> : never;
  let loading: Promise<Module> | undefined;
  const preload = () =>
    (loading ??= load().catch((error: unknown) => {
      loading = undefined;
      throw error;
    }));
  const Page = lazy(() => preload().then((module) => ({ default: module[name] as Page })));
  return Object.assign(Page, { preload });
}
