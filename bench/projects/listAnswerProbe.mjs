// The probe of the projects page's lists (every item, the projects, the
// sections): `window.__answeredAt`, when the last of their answers arrived.
import { ANSWER_PROBE } from "../support/pageBench.mjs";

/** @type {[typeof ANSWER_PROBE, string]} */
export const LIST_ANSWER_PROBE = [ANSWER_PROBE, String.raw`/field-notes(/projects|/sections)?(\?|$)`];
