// The support mailbox, the same address the desktop shell opens (desktop/src/native_support/support_email.h).
export const SUPPORT_MAILBOX = "support@velmora.app";
export const SUPPORT_MAILTO = `mailto:${SUPPORT_MAILBOX}?subject=VELMORA%20support`;
