// @vitest-environment node
import { releaseNoteLines, updateFailureMessage } from "./updateText";

describe("releaseNoteLines", () => {
  it.each([
    ["• Faster sync\r\n* Fixed time clock\n - New reports  ", ["Faster sync", "Fixed time clock", "New reports"]],
    ["Plain line\n\n   \nSecond", ["Plain line", "Second"]],
    ["Keeps inner - dashes • and bullets", ["Keeps inner - dashes • and bullets"]],
    ["•\n * \n-\n\n", ["Release notes unavailable."]],
    ["", ["Release notes unavailable."]],
    [null, ["Release notes unavailable."]],
  ])("%j gives %j", (body, lines) => {
    expect(releaseNoteLines(body)).toEqual(lines);
  });
});

describe("updateFailureMessage", () => {
  it.each([
    [new Error("Install failed: signature mismatch"), "The update signature could not be verified. Nothing was installed."],
    ["minisign key rejected", "The update signature could not be verified. Nothing was installed."],
    [new Error("could not VERIFY archive"), "The update signature could not be verified. Nothing was installed."],
    [
      new Error("relaunch refused"),
      "The update installed, but VELMORA could not restart automatically. Restart it when convenient.",
    ],
    [new Error("Installer exited with 1"), "The update could not be installed. Your current VELMORA installation is unchanged."],
    [new Error("connection reset"), "The update could not be downloaded. Your current VELMORA installation is unchanged."],
    [42, "The update could not be downloaded. Your current VELMORA installation is unchanged."],
  ])("%s", (error, message) => {
    expect(updateFailureMessage(error)).toBe(message);
  });
});
