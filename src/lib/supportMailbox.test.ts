// @vitest-environment node
import { readFileSync } from "node:fs";
import { SUPPORT_MAILBOX, SUPPORT_MAILTO } from "./supportMailbox";

describe("support mailbox", () => {
  it("is the address the desktop shell opens, with the same subject", () => {
    const header = readFileSync(new URL("../../desktop/src/native_support/support_email.h", import.meta.url), "utf8");
    expect(header).toContain(`#define VELMORA_SUPPORT_MAILBOX "${SUPPORT_MAILBOX}"`);
    expect(header).toContain(`"?subject=VELMORA%20support"`);
    expect(SUPPORT_MAILTO).toBe(`mailto:${SUPPORT_MAILBOX}?subject=VELMORA%20support`);
  });
});
