// Pages load on demand; while a page module arrives the whole screen says so.
import { Suspense, createElement, lazy, useState, type ComponentType, type ReactNode } from "react";

export function PageLoadingFallback() {
  return (
    <main className="grid min-h-screen place-items-center bg-linen text-sm font-semibold text-graphite">Loading VELMORA…</main>
  );
}

export function withPageSuspense(element: ReactNode) {
  return <Suspense fallback={<PageLoadingFallback />}>{element}</Suspense>;
}

/**
 * A page component taken from a named export of a module loaded on first render,
 * or earlier through `preload` (a route can start it when it is chosen). The
 * module is asked for once; after a failure the next attempt asks again.
 *
 * A page whose module has arrived before it mounts draws at once: `React.lazy`
 * suspends on its first render even then, and React holds back what was behind
 * a shown fallback for up to 300 ms. Each mount keeps the form it started with.
 */
export function lazyPage<Module, Name extends keyof Module>(load: () => Promise<Module>, name: Name) {
  type Props = Module[Name] extends ComponentType<infer P> ? P : never;
  type Page = ComponentType<Props>;
  let loading: Promise<Module> | undefined;
  let loaded: Page | undefined;
  const preload = () =>
    (loading ??= load().then(
      (module) => {
        loaded = module[name] as Page;
        return module;
      },
      (error: unknown) => {
        loading = undefined;
        throw error;
      },
    ));
  const LazyPage = lazy(() => preload().then((module) => ({ default: module[name] as Page })));
  function PageOnceLoaded(props: Props) {
    const [Page] = useState(() => (loaded ?? LazyPage) as ComponentType<object>);
    return createElement(Page, props as object);
  }
  PageOnceLoaded.displayName = String(name);
  return Object.assign(PageOnceLoaded, { preload });
}
