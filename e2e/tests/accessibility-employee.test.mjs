// axe-core (WCAG 2.1 A and AA, serious and critical findings) and the control outlines
// on every page an employee may open, in both appearances.
import { describeRoleSweep } from "../support/accessibilityRoleSweep.mjs";

describeRoleSweep("employee");
