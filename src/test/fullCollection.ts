/** A full garbage collection in the test's process, for checks on what is kept weakly. */
import v8 from "node:v8";
import vm from "node:vm";

/** A collector that runs after the current job (WeakRef targets are kept until it ends). */
export function collector(): () => Promise<void> {
  v8.setFlagsFromString("--expose-gc");
  const gc = vm.runInNewContext("gc") as () => void;
  return async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
    gc();
  };
}
