// Moved to the shared test helpers, where every feature's stand-in tests find it.
export { startStandIn } from "@/test/standIn";
