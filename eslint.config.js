// ESLint for the web interface (src/, TypeScript) and the Node code beside it
// (local-service/, e2e/, bench/, scripts/, desktop/tests/gui/, JavaScript modules).
// Syntax-level rules only: type-aware rules would build a TypeScript program for
// every run, which is far too slow for this tree; `tsc` does the type checking.
// Formatting belongs to Prettier, so no rule here is about layout.
//
// The typescript-eslint parser needs TypeScript's JavaScript API, which
// TypeScript 7 (the native compiler) does not ship. package.json therefore
// installs the compiler as `@typescript/native` (its `tsc` is what the build and
// checks run) and `typescript` as Microsoft's `@typescript/typescript6`, the API
// kept for such tools. The parser only reads syntax, which 6 and 7 share, so
// nothing here depends on the checker's version.
import js from "@eslint/js";
import { defineConfig } from "eslint/config";
import { createTypeScriptImportResolver } from "eslint-import-resolver-typescript";
import importX from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// `_name` marks a value left out on purpose, mostly a field dropped by
// destructuring (`const { id: _id, ...fields } = record`), as tsc also allows.
const unusedVars = {
  argsIgnorePattern: "^_",
  varsIgnorePattern: "^_",
  caughtErrorsIgnorePattern: "^_",
  destructuredArrayIgnorePattern: "^_",
  ignoreRestSiblings: true,
};

export default defineConfig(
  { ignores: ["dist-windows/", "build/", "**/test-results/"] },
  // A disable comment that no longer suppresses anything is an error too.
  { linterOptions: { reportUnusedDisableDirectives: "error" } },
  js.configs.recommended,
  { rules: { "no-unused-vars": ["error", unusedVars] } },
  {
    files: ["**/*.{ts,tsx}"],
    extends: [tseslint.configs.recommended],
    languageOptions: { globals: globals.browser },
    rules: {
      // tsc reports unused names in TypeScript (noUnusedLocals, noUnusedParameters).
      "@typescript-eslint/no-unused-vars": "off",
    },
  },
  {
    files: ["src/**/*.{ts,tsx}", "bench/**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks },
    // The two classic hook rules only. The plugin's other recommended rules run
    // the React Compiler over every component: they take about two thirds of the
    // whole lint time, and without the compiler in the build most of what they
    // report here (a "latest value" ref written during render, a function used
    // before its declaration) is sound code, not a fault.
    rules: {
      "react-hooks/rules-of-hooks": "error",
      // An error, not the plugin's warning: the check phase fails on errors only.
      "react-hooks/exhaustive-deps": "error",
    },
  },
  {
    // Every save, create, delete and send runs through the records' write path
    // (src/records/resourceWrite.ts), which owns the busy state, the failure's
    // text, the refresh and the undo; see CONTRIBUTING.md, "Resource writes".
    files: ["src/features/**/*.{ts,tsx}", "src/components/**/*.{ts,tsx}", "src/app/**/*.{ts,tsx}"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          paths: [
            {
              name: "@tanstack/react-query",
              importNames: ["useMutation"],
              message: "Declare the write beside its reads and run it with useResourceWrite (@/records/resourceWrite).",
            },
          ],
        },
      ],
    },
  },
  {
    plugins: { "import-x": importX },
    settings: {
      // Resolves "@/" as tsconfig.json's paths do, and everything else as Node does.
      "import-x/resolver-next": [createTypeScriptImportResolver({ project: "tsconfig.json" })],
      // The modules whose imports are followed; without the TypeScript ones (not
      // in the plugin's default) no circle through the web code is ever found.
      "import-x/extensions": [".ts", ".tsx", ".js", ".mjs"],
    },
    // No circles between modules (the import test checks the direction between
    // layers and features). Packages are not followed: no circle runs through them.
    rules: { "import-x/no-cycle": ["error", { ignoreExternal: true }] },
  },
  {
    files: ["local-service/**/*.mjs", "scripts/**/*.mjs", "*.js"],
    languageOptions: { globals: globals.node },
  },
  {
    // Node programs that also hand code to a page (Playwright's evaluate, the
    // shell's embedded page), so both sets of globals are known.
    files: ["e2e/**/*.mjs", "bench/**/*.mjs", "desktop/tests/gui/**/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
);
