// The seeded address books. The demo customer's holds about 400 contacts of
// every type, linked to no business, to one or to several, some of them
// archived; the other customers' hold a few. The names cover the
// forms the letter filter has to read: "Last, First", suffixes, particles,
// accents, leading digits or brackets, letters without a base letter and a
// name of blanks. Everything is drawn from a fixed-seed generator, so the
// data is the same on every start; archive dates follow the service clock.
//
// A contact keeps `business_ids`; one without a business of its customer
// belongs to the personal workspace of `owner_user_id`.
import { recordHistory } from "../../history.mjs";
import { BUSINESSES } from "./businesses.mjs";

export const CONTACTS = "contacts";

export const CONTACT_TYPE_KEYS = [
  "customer",
  "lead",
  "supplier",
  "dealer",
  "vendor",
  "employee",
  "subcontractor",
  "government_agency",
  "other",
];

const FIRST_NAMES = [
  "Ana",
  "Émile",
  "Ñuria",
  "José",
  "Zoë",
  "Björn",
  "Chloé",
  "Renée",
  "Ólafur",
  "Søren",
  "Łucja",
  "Mary",
  "John",
  "Priya",
  "Wei",
  "Kwame",
  "Fatima",
  "Hiroshi",
  "Ingrid",
  "Luis",
  "Marta",
  "Noah",
  "Olivia",
  "Pedro",
  "Quinn",
  "Rosa",
  "Sam",
  "Tomás",
  "Uma",
  "Victor",
  "Wanda",
  "Xavier",
  "Yara",
  "Zack",
  "Ava",
  "Ben",
  "Carla",
  "Dmitri",
  "Elena",
  "Farid",
  "Gustav",
  "Hana",
  "Ines",
  "Jae",
  "Kofi",
  "Lena",
  "Mateo",
  "Nadia",
  "Oscar",
  "Paula",
];

const LAST_NAMES = [
  "Smith",
  "Martínez",
  "O'Neil",
  "de la Cruz",
  "van der Berg",
  "Nguyễn",
  "Müller",
  "Østergaard",
  "Łukasiewicz",
  "García",
  "Johnson",
  "Brown",
  "Lee",
  "Patel",
  "Kim",
  "Okafor",
  "Rossi",
  "Dubois",
  "Schmidt",
  "Silva",
  "Andersen",
  "Kowalski",
  "Yamamoto",
  "Hernández",
  "Ivanova",
  "Jensen",
  "Lopez",
  "Moreau",
  "Novak",
  "Perez",
  "Quintero",
  "Ramírez",
  "Santos",
  "Tanaka",
  "Ueda",
  "Vargas",
  "Walsh",
  "Xu",
  "Young",
  "Zimmermann",
  "Abbott",
  "Baker",
  "Carter",
  "Dalton",
  "Ellis",
  "Fischer",
  "Grant",
  "Hughes",
  "Irwin",
  "Jacobs",
];

const COMPANY_WORDS = [
  "Summit",
  "Canyon",
  "Pine",
  "Ridgeview",
  "Copper",
  "Granite",
  "Blue Mesa",
  "Harbor",
  "Aspen",
  "Cedar",
  "Redstone",
  "Valley",
  "Northwind",
  "Prairie",
  "Sierra",
  "Juniper",
  "Lakeside",
  "Ironwood",
  "Sagebrush",
  "Timberline",
];
const COMPANY_KINDS = [
  "Supply",
  "Lumber",
  "Electric",
  "Plumbing",
  "Tile & Stone",
  "Roofing",
  "Concrete",
  "Glass",
  "Paint Co.",
  "Rentals",
];
const ROLES = [
  "Owner",
  "Project Manager",
  "Estimator",
  "Accounts Payable",
  "Foreman",
  "Inspector",
  "Sales Rep",
  "Office Manager",
  null,
];
const STREETS = ["Pine Street", "Main Street", "Canyon Road", "Ridge Avenue", "Aspen Way", "Mesa Drive", "Cedar Lane"];
const CITIES = ["Denver, CO", "Boulder, CO", "Phoenix, AZ", "Tempe, AZ", "Golden, CO", "Mesa, AZ"];
const NOTES = [
  "Prefers calls before 9 am.",
  "Gate code 4411.\nDog in the back yard.",
  "Net 30 terms; send invoices to the office address.",
  "Met at the spring home show.",
  "Ask for the contractor discount.",
  null,
  null,
];

/**
 * Names whose letters the filter must read with care, and the two global search finds.
 * @type {[name: string, type: string, details?: Record<string, string | null>][]}
 */
const SPECIAL_NAMES = [
  ["Rosa Martinez", "customer", { company: null, role: "Homeowner", address: "14 Pine Street\nDenver, CO" }],
  ["Ridgeview HOA", "customer", { company: "Ridgeview HOA" }],
  ["Smith, John", "customer"],
  ["John Smith Jr.", "lead"],
  ["Smith Jr", "supplier"],
  ["Carlos Mendes III", "subcontractor"],
  ["Robert Allen Sr.", "employee"],
  ["Henry Ford IV", "dealer"],
  ["de la Cruz, Juan", "vendor"],
  ["van der Berg, Anneke", "supplier"],
  ["Cher", "other"],
  ["Émile Zola", "lead"],
  ["Ñúñez, Óscar", "customer"],
  ["Åsa Ødegaard", "employee"],
  ["Øystein Lie", "subcontractor"],
  ["Łukasz Nowak", "vendor"],
  ["123 Plumbing", "subcontractor", { company: "123 Plumbing" }],
  ["(Bob) Smith", "customer"],
  ["[Draft] Walsh Electric", "lead", { company: "Walsh Electric" }],
  ["#1 Tile & Stone", "supplier", { company: "#1 Tile & Stone" }],
  ["   ", "other", { notes: "Name left blank when imported." }],
  ["City of Denver Permits", "government_agency", { website: "denvergov.org/permits", phone: "(720) 865-2705" }],
  ["Arizona Registrar of Contractors", "government_agency", { website: "roc.az.gov" }],
  ["O'Brien, Siobhán", "customer"],
  ["Zoë d'Arcy", "customer"],
];

/** A small fixed-seed generator (mulberry32), so the seed never changes between starts. */
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (list) => list[Math.floor(next() * list.length)];
  return { next, pick };
}

function slug(text) {
  return text
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, ".")
    .replace(/^\.|\.$/g, "");
}

const SEVERAL_LINKS = 3;

/** Links for one contact: none (personal), one business or several. */
function drawLinks(random, businessIds) {
  const roll = random.next();
  if (roll < 0.2 || businessIds.length === 0) return [];
  if (roll < 0.75) return [random.pick(businessIds)];
  if (businessIds.length <= SEVERAL_LINKS) return [...businessIds];
  // A grown customer has thousands of businesses: a contact works with a few of them, not all.
  const first = Math.floor(random.next() * businessIds.length);
  return Array.from({ length: SEVERAL_LINKS }, (_, step) => businessIds[(first + step) % businessIds.length]);
}

function generatedContact(random, index, type) {
  const first = random.pick(FIRST_NAMES);
  const last = random.pick(LAST_NAMES);
  const style = random.next();
  let name = `${first} ${last}`;
  if (style < 0.15) name = `${last}, ${first}`;
  else if (style < 0.2) name = `${first} ${last} ${random.pick(["Jr.", "Sr.", "II", "III"])}`;
  const company =
    type === "customer" && random.next() < 0.6 ? null : `${random.pick(COMPANY_WORDS)} ${random.pick(COMPANY_KINDS)}`;
  const hasPhone = random.next() < 0.85;
  return {
    name,
    contact_type: type,
    phone: hasPhone ? `(${300 + (index % 600)}) 555-${String(1000 + ((index * 37) % 9000)).padStart(4, "0")}` : null,
    email: random.next() < 0.8 ? `${slug(first)}.${slug(last)}${index}@example.com` : null,
    company,
    role: random.pick(ROLES),
    address: random.next() < 0.5 ? `${100 + (index % 900)} ${random.pick(STREETS)}\n${random.pick(CITIES)}` : null,
    website: company && random.next() < 0.4 ? `www.${slug(company)}.example` : null,
    notes: random.pick(NOTES),
  };
}

/**
 * `count` contacts of a customer, linked among `businessIds`; those without a
 * link belong to the personal workspace of `ownerUserId`.
 */
export function generateContacts({
  count,
  customerId,
  businessIds,
  ownerUserId,
  context,
  seed = 33,
  includeSpecialNames = false,
  archivedShare = 0.08,
}) {
  const random = generator(seed);
  const contacts = [];
  for (let index = 0; index < count; index += 1) {
    const special = includeSpecialNames ? SPECIAL_NAMES[index] : undefined;
    const type = special?.[1] ?? CONTACT_TYPE_KEYS[index % CONTACT_TYPE_KEYS.length];
    const fields = special
      ? { ...BLANK_DETAILS, ...special[2], name: special[0], contact_type: type }
      : generatedContact(random, index, type);
    const archived = !special && random.next() < archivedShare;
    contacts.push({
      customer_id: customerId,
      ...fields,
      business_ids: special && index < 2 ? [businessIds[index % businessIds.length]] : drawLinks(random, businessIds),
      owner_user_id: ownerUserId,
      archived_at: archived ? context.at(-1 - (index % 60), -(index % 9)) : null,
    });
  }
  return contacts;
}

const BLANK_DETAILS = { phone: null, email: null, company: null, role: null, address: null, website: null, notes: null };

/** The few contacts of the other customers; only Marina answers a search for "roof" at Harborline. */
const SMALL_BOOKS = {
  2: [
    ["Marina Roofing Supply", "supplier", { company: "Marina Roofing Supply", phone: "(207) 555-0144" }, [5]],
    ["Pier 9 Lumber", "supplier", { company: "Pier 9 Lumber" }, [5, 6]],
    ["Gwen Holloway", "customer", { email: "gwen@holloway.example" }, [6]],
    ["Decker, Sam", "subcontractor", { company: "Decker Concrete" }, [7]],
    ["Harbor Permit Office", "government_agency", {}, [5]],
    ["Nell Okoro", "employee", {}, []],
  ],
  3: [
    ["Test Roofing Client", "customer", {}, [9]],
    ["Pat Plumber", "subcontractor", { company: "Pat's Pipes" }, [9, 10]],
    ["Quick Test Lead", "lead", {}, []],
  ],
};

function liveBusinessIds(store, customerId) {
  return store
    .table(BUSINESSES)
    .where((business) => business.customer_id === customerId && !business.is_personal && !business.deleted_at)
    .map((business) => business.id);
}

function ownerOf(store, customerId) {
  return store.usersOf(customerId).find((user) => user.is_owner)?.id ?? null;
}

export default {
  name: CONTACTS,
  seed(store, context) {
    const table = store.table(CONTACTS);
    for (const customer of store.customers.all()) {
      const owner = ownerOf(store, customer.id);
      const book =
        customer.id === 1
          ? generateContacts({
              count: 400,
              customerId: 1,
              businessIds: liveBusinessIds(store, 1),
              ownerUserId: owner,
              context,
              includeSpecialNames: true,
            })
          : (SMALL_BOOKS[customer.id] ?? []).map(([name, type, fields, businessIds]) => ({
              customer_id: customer.id,
              ...BLANK_DETAILS,
              ...fields,
              name,
              contact_type: type,
              business_ids: businessIds,
              owner_user_id: owner,
              archived_at: null,
            }));
      book.forEach((fields, index) => {
        const contact = table.insert(fields);
        recordHistory(
          { store, customer },
          { eventType: "create", objectType: "contact", record: contact, occurredAt: context.at(-90 + index / 10) },
        );
      });
    }
  },
  grow(store, context, { count, customerId }) {
    const table = store.table(CONTACTS);
    const grown = generateContacts({
      count,
      customerId,
      businessIds: liveBusinessIds(store, customerId),
      ownerUserId: ownerOf(store, customerId),
      context,
      seed: table.nextId,
    });
    for (const contact of grown) table.insert(contact);
  },
};
