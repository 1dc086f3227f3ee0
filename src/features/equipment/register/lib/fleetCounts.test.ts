// @vitest-environment node
import { fleetCounts } from "./fleetCounts";

describe("fleetCounts", () => {
  const record = (status: string, priority = "low", is_archived = false) => ({ status, priority, is_archived });
  it("counts the five cards and leaves out records flagged archived", () => {
    const list = [
      record("ready"),
      record("ready", "critical"),
      record("needs_attention"),
      record("in_service_monitor", "critical"),
      record("out_of_service"),
      record("being_repaired"),
      record("something_new"),
      record("ready", "critical", true),
      record("out_of_service", "low", true),
    ];
    expect(fleetCounts(list)).toEqual({ total: 7, ready: 2, needsAttention: 2, outOfService: 2, critical: 2 });
    expect(fleetCounts(list.filter((entry) => entry.is_archived))).toEqual({
      total: 0,
      ready: 0,
      needsAttention: 0,
      outOfService: 0,
      critical: 0,
    });
  });
});
