// The demo customer's crews beyond its six core members: 32 employees split
// between its two businesses. Their text ids carry characters that must be
// percent-encoded in a path ("|", "/", a blank), as single-sign-on identities
// do; two invited users have no number inside the workspace yet. Business
// access and permission overrides live in collections of their own.
import { PERMISSION_OVERRIDES, applyPermissions, setOverrides } from "../../userPermissions.mjs";
import { seededUser } from "./customers.mjs";

export const BUSINESS_ACCESS = "user-business-access";
export { PERMISSION_OVERRIDES };

const FIRST_NAMES = [
  "Ana",
  "Ben",
  "Carla",
  "Dev",
  "Elena",
  "Femi",
  "Gus",
  "Hiro",
  "Ines",
  "Jonah",
  "Kira",
  "Luis",
  "Mara",
  "Nico",
  "Omar",
  "Pia",
];
const LAST_NAMES = ["Ruiz", "Okafor", "Novak", "Patel", "Lund", "Sato", "Moreau", "Quinn"];
export const WORKFORCE_SIZE = 32;
const DEMO_CUSTOMER_ID = 1;
// Summit Roofing Co. (Denver, class codes) and Canyon Remodeling (Phoenix, no daylight saving).
const HOME_BUSINESSES = [2, 2, 3];
// [key, name, foreman] of users whose access was removed, beyond the core member who left.
const FORMER_CREW = [
  ["rory.removed", "Rory Removed", false],
  ["fern.former", "Fern Former", true],
];

/** The id and name of the n-th generated worker (0-based), the same on every reset. */
export function workerIdentity(index, prefix = "crew") {
  const first = FIRST_NAMES[index % FIRST_NAMES.length];
  const last = LAST_NAMES[Math.floor(index / FIRST_NAMES.length + index) % LAST_NAMES.length];
  const slug = `${first}-${last}`.toLowerCase();
  const number = String(index + 1).padStart(2, "0");
  return {
    id: `sso|${prefix} ${number}/${slug}`,
    full_name: `${first} ${last}`,
    email: `${slug}.${prefix}${number}@velmora.test`,
  };
}

/** A user's business access: stored, else every live business of the customer with the user's primary first. */
export function businessAccessOf(store, user, liveBusinessIds) {
  const stored = store.collection(BUSINESS_ACCESS).get(user.id);
  if (stored) return stored;
  const primary = liveBusinessIds.includes(user.primary_business_id) ? user.primary_business_id : (liveBusinessIds[0] ?? null);
  const rest = liveBusinessIds.filter((id) => id !== primary);
  return { primary_business_id: primary, business_ids: primary === null ? rest : [primary, ...rest], needs_review: false };
}

/** Adds `count` employees with the given home businesses to a customer; returns them. */
export function addWorkers(store, context, { customerId, count, homeBusinesses, prefix = "crew", firstNumber = null }) {
  const numbers = store.usersOf(customerId).map((user) => user.tenant_user_id ?? 0);
  let next = firstNumber ?? Math.max(0, ...numbers) + 1;
  const added = [];
  for (let index = 0; index < count; index += 1) {
    const home = homeBusinesses[index % homeBusinesses.length];
    const identity = workerIdentity(index, prefix);
    // Every fifteenth is an invited user without a number yet; one in twelve a foreman.
    const invited = prefix === "crew" && index % 15 === 14;
    const user = store.addUser(
      seededUser(
        {
          ...identity,
          tenant_user_id: invited ? null : next++,
          customer_id: customerId,
          is_foreman: index % 12 === 5,
          active_business_id: home,
          primary_business_id: home,
        },
        context.at(-120 + index),
      ),
    );
    // Workers are kept to their home business.
    store.collection(BUSINESS_ACCESS).set(user.id, { primary_business_id: home, business_ids: [home], needs_review: false });
    added.push(user);
  }
  return added;
}

export default {
  name: "workforce",
  seed(store, context) {
    addWorkers(store, context, { customerId: DEMO_CUSTOMER_ID, count: WORKFORCE_SIZE, homeBusinesses: HOME_BUSINESSES });
    // The demo crew member works in Summit Roofing only.
    const crew = store.findUserByEmail("crew@velmora.test");
    store.collection(BUSINESS_ACCESS).set(crew.id, { primary_business_id: 2, business_ids: [2], needs_review: false });
    // An older grant the owner has not yet confirmed.
    const foreman = store.findUserByEmail("frankie.foreman@velmora.test");
    store.collection(BUSINESS_ACCESS).set(foreman.id, { primary_business_id: 2, business_ids: [2, 3], needs_review: true });
    setOverrides(store, foreman, { foreman: true, chat_initiate: true });
    // Crew members who left: their access was removed, their records stay.
    const numbers = store.usersOf(DEMO_CUSTOMER_ID).map((user) => user.tenant_user_id ?? 0);
    FORMER_CREW.forEach(([key, fullName, isForeman], index) => {
      const email = `${key}@velmora.test`;
      const fields = {
        id: `sso|former ${String(index + 1).padStart(2, "0")}/${key}`,
        tenant_user_id: Math.max(...numbers) + 1 + index,
        customer_id: DEMO_CUSTOMER_ID,
        email,
        full_name: fullName,
      };
      const user = store.addUser(
        seededUser(
          { ...fields, is_foreman: isForeman, is_active: false, active_business_id: 3, primary_business_id: 3 },
          context.at(-200 + index),
        ),
      );
      store.collection(BUSINESS_ACCESS).set(user.id, { primary_business_id: 3, business_ids: [3], needs_review: false });
    });
    // Everyone's permission list follows from the role and the overrides stored so far.
    for (const user of store.users.values()) if (user.customer_id !== null) applyPermissions(store, user);
  },
};
