// Files that run without a DOM (`// @vitest-environment node`: pure modules)
// skip the DOM helpers, whose import alone costs each such file more than its tests.
if (typeof document !== "undefined") {
  await import("@testing-library/jest-dom/vitest");
  const { configure } = await import("@testing-library/react");
  // Lazy page modules and query round trips take more than a second on a busy machine;
  // a longer wait costs nothing when the awaited element shows up at once.
  configure({ asyncUtilTimeout: 5000 });
}

export {};
