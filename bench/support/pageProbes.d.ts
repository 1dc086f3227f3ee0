// The page benchmarks time the interface through probes on `window`: an init
// script or an evaluate call writes `window.__name`, a later evaluate reads it.
// Each benchmark keeps its own, so they are not listed one by one.
export {};

declare global {
  interface Window {
    // eslint-disable-next-line @typescript-eslint/no-explicit-any -- a probe holds what its benchmark records
    [probe: `__${string}`]: any;
  }
}
