// axe-core (WCAG 2.1 A and AA, serious and critical findings) and the control outlines
// on every page the owner may open, in both appearances.
import { describeRoleSweep } from "../support/accessibilityRoleSweep.mjs";

describeRoleSweep("owner");
