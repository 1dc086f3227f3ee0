// Public sign-up pages are not offered inside the mobile companion shell.
import type { ReactNode } from "react";
import { isMobileShellRuntime } from "../lib/runtime";
import { MobileCompanionNotice } from "./MobileCompanionNotice";

export function MobileCompanionGate({ children }: { children: ReactNode }) {
  return isMobileShellRuntime() ? <MobileCompanionNotice /> : <>{children}</>;
}
