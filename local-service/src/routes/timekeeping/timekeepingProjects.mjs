// Projects as the time clock and the job-site form see them: the job site's
// confirmed address, position and radius. An address search answers matches
// with opaque tokens; saving a job site names the chosen token.
import { createHash } from "node:crypto";
import { noContent } from "../../http.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { DEFAULT_RADIUS_METERS, JOB_SITES, isEligibleProject } from "../../store/seed/timekeeping.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { projectsIn } from "./timekeepingAccess.mjs";
import { workBusinessIds } from "../../shared/businesses.mjs";
import { requireVisibleProject } from "../../shared/projectAccess.mjs";

const CANDIDATES = "job-site-candidates";
const ADMINS_ONLY = { role: "admin", area: "timekeeping", refusal: "Only administrators can change job sites." };
// The address search's towns, one per business zone, with their positions.
const TOWNS = {
  "America/Phoenix": ["Phoenix, AZ", 33.4484, -112.074],
  "America/New_York": ["New York, NY", 40.7128, -74.006],
  "America/Chicago": ["Chicago, IL", 41.8781, -87.6298],
  "America/Los_Angeles": ["Los Angeles, CA", 34.0522, -118.2437],
  "America/Anchorage": ["Anchorage, AK", 61.2181, -149.9003],
};
const DEFAULT_TOWN = ["Denver, CO", 39.7392, -104.9903];

/** A project as the time clock sees it, with its job site (or none). */
export function timekeepingProject(store, project) {
  const site = store.table(JOB_SITES).get(project.id);
  const business = store.table(BUSINESSES).get(project.business_id);
  return {
    id: project.id,
    business_id: project.business_id,
    name: project.name,
    class_code_tracking_enabled: business?.workers_comp_tracking_enabled === true,
    address: site?.address ?? null,
    latitude: site?.latitude ?? null,
    longitude: site?.longitude ?? null,
    radius_meters: site?.radius_meters ?? DEFAULT_RADIUS_METERS,
  };
}

/** Matches for an address: a street number and a name give two towns' worth, anything less none. */
function geocode(store, project, address) {
  const text = address.trim().replace(/\s+/g, " ");
  if (!/\d/.test(text) || !/[a-z]{3}/i.test(text)) return [];
  const zone = store.table(BUSINESSES).get(project.business_id)?.timezone;
  const [town, lat, lon] = TOWNS[zone] ?? DEFAULT_TOWN;
  const digest = createHash("sha256").update(text.toLowerCase()).digest();
  return [0, 1].map((variant) => ({
    address: variant === 0 ? `${text}, ${town}` : `${text} Unit ${variant + 1}, ${town}`,
    latitude: lat + (digest[variant] - 128) / 4000,
    longitude: lon + (digest[variant + 2] - 128) / 4000,
  }));
}

export const routes = [
  {
    method: "GET",
    path: "/timekeeping/projects",
    role: "employee",
    area: "timekeeping",
    query: { include_ineligible: t.boolean({ default: false }) },
    handler({ store, customer, user, queryInput }) {
      const projects = projectsIn(store, workBusinessIds(store, customer, user));
      return projects
        .filter((project) => queryInput.include_ineligible || isEligibleProject(project))
        .map((project) => timekeepingProject(store, project));
    },
  },
  {
    method: "POST",
    path: "/timekeeping/projects/:id/address-search",
    ...ADMINS_ONLY,
    body: { address: t.string({ required: true, max: 500 }) },
    handler(context) {
      const project = requireVisibleProject(context);
      const candidates = context.store.collection(CANDIDATES);
      return geocode(context.store, project, context.input.address).map((match) => {
        const token = createHash("sha256").update(`${project.id}|${match.address}`).digest("base64url").slice(0, 24);
        candidates.set(token, { project_id: project.id, ...match });
        return { token, address: match.address };
      });
    },
  },
  {
    method: "PUT",
    path: "/timekeeping/projects/:id/job-site",
    ...ADMINS_ONLY,
    body: {
      address_token: t.string({ required: true, nullable: true }),
      radius_meters: t.number({ required: true, gt: 0, max: 10_000 }),
      clear_location: t.boolean({ required: true }),
    },
    handler(context) {
      const project = requireVisibleProject(context);
      const { store, input } = context;
      const sites = store.table(JOB_SITES);
      const site =
        sites.get(project.id) ??
        sites.insert({ id: project.id, customer_id: project.customer_id, address: null, latitude: null, longitude: null });
      site.radius_meters = input.radius_meters;
      if (input.clear_location) Object.assign(site, { address: null, latitude: null, longitude: null });
      else if (input.address_token !== null) {
        const match = store.collection(CANDIDATES).get(input.address_token);
        if (!match || match.project_id !== project.id) {
          throw unprocessable(["body", "address_token"], "This address match has expired. Search again.");
        }
        Object.assign(site, { address: match.address, latitude: match.latitude, longitude: match.longitude });
      }
      return noContent();
    },
  },
];
