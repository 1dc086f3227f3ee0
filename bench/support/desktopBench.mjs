// What a desktop-shell measurement needs beside its probe: the stand-in on the
// port of the API address the desktop build points at (serving no interface of
// its own: the shell carries its built interface), and a fresh shell in a data
// folder of its own.
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { desktopExecutable, launchDesktopShellWithRetry } from "../../e2e/support/desktopShell.mjs";
import { createServiceServer } from "../../local-service/src/app.mjs";

/**
 * Starts the stand-in with its test controls on `apiBase`'s host and port.
 * `onRequest(req, res)`, when given, sees every request (e.g. to time answers).
 * Answers `{ server, close }`; `close` stops it and removes its scratch folder.
 */
export async function startBenchStandIn(apiBase, name, onRequest) {
  const staticDir = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-${name}-static-`));
  const server = createServiceServer({ staticDir, controls: true });
  if (onRequest) server.on("request", onRequest);
  const close = async () => {
    server.close();
    server.closeAllConnections();
    await rm(staticDir, { recursive: true, force: true });
  };
  try {
    await once(server.listen(Number(apiBase.port || 80), apiBase.hostname), "listening");
  } catch (error) {
    await close();
    throw error;
  }
  return { server, close };
}

/** Stops a benchmark early, saying so, when no desktop build is found. */
export function requireDesktopBuild() {
  if (!desktopExecutable())
    throw new Error(
      "No desktop build (build/desktop/src/velmora): build one for this API address first (VELMORA_API_BASE_URL=… make client).",
    );
}

/**
 * `use(shell)` in a freshly launched shell (`executable`, else the build the
 * end-to-end helpers find) with a data folder of its own; the shell is closed
 * and the folder removed afterwards. Answers what `use` answers.
 *
 * @template T
 * @param {string} name
 * @param {(shell: Awaited<ReturnType<typeof launchDesktopShellWithRetry>>["shell"]) => Promise<T>} use
 * @param {string | null} [executable]
 * @returns {Promise<T>}
 */
export async function withDesktopShell(name, use, executable = null) {
  if (executable) process.env.VELMORA_E2E_DESKTOP_EXE = path.resolve(executable);
  const dataHome = await mkdtemp(path.join(os.tmpdir(), `velmora-bench-${name}-`));
  try {
    const { shell } = await launchDesktopShellWithRetry(async () => ({ dataHome: await mkdtemp(path.join(dataHome, "run-")) }));
    try {
      return await use(shell);
    } finally {
      await shell.close();
    }
  } finally {
    await rm(dataHome, { recursive: true, force: true });
  }
}
