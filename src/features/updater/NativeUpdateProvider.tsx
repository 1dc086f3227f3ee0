/** The update notice's provider. Placeholder until update checks land: renders its children only. */
import type { ReactNode } from "react";

export function NativeUpdateProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}

export default NativeUpdateProvider;
