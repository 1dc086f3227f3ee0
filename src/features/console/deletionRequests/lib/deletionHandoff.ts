// When a refused approval of an account deletion request offers the customer's record.

const SUSPEND_REQUEST = "suspend this customer";

/** True when the refusal asks to suspend the customer first, in any letter case, anywhere in it. */
export function offersCustomerRecord(message: string | null | undefined): boolean {
  return typeof message === "string" && message.toLowerCase().includes(SUSPEND_REQUEST);
}
