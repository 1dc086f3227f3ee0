import "@testing-library/jest-dom/vitest";
import { configure } from "@testing-library/react";

// Lazy page modules and query round trips take more than a second on a busy machine;
// a longer wait costs nothing when the awaited element shows up at once.
configure({ asyncUtilTimeout: 5000 });
