// The seeded address book: about 400 contacts of every type, linked to no
// business, to one or to several, some of them archived. The names cover the
// forms the letter filter has to read: "Last, First", suffixes, particles,
// accents, leading digits or brackets, letters without a base letter and a
// name of blanks. Everything is drawn from a fixed-seed generator, so the
// data is the same on every start.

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
  "Ana", "Émile", "Ñuria", "José", "Zoë", "Björn", "Chloé", "Renée", "Ólafur", "Søren",
  "Łucja", "Mary", "John", "Priya", "Wei", "Kwame", "Fatima", "Hiroshi", "Ingrid", "Luis",
  "Marta", "Noah", "Olivia", "Pedro", "Quinn", "Rosa", "Sam", "Tomás", "Uma", "Victor",
  "Wanda", "Xavier", "Yara", "Zack", "Ava", "Ben", "Carla", "Dmitri", "Elena", "Farid",
  "Gustav", "Hana", "Ines", "Jae", "Kofi", "Lena", "Mateo", "Nadia", "Oscar", "Paula",
];

const LAST_NAMES = [
  "Smith", "Martínez", "O'Neil", "de la Cruz", "van der Berg", "Nguyễn", "Müller", "Østergaard", "Łukasiewicz", "García",
  "Johnson", "Brown", "Lee", "Patel", "Kim", "Okafor", "Rossi", "Dubois", "Schmidt", "Silva",
  "Andersen", "Kowalski", "Yamamoto", "Hernández", "Ivanova", "Jensen", "Lopez", "Moreau", "Novak", "Perez",
  "Quintero", "Ramírez", "Santos", "Tanaka", "Ueda", "Vargas", "Walsh", "Xu", "Young", "Zimmermann",
  "Abbott", "Baker", "Carter", "Dalton", "Ellis", "Fischer", "Grant", "Hughes", "Irwin", "Jacobs",
];

const COMPANY_WORDS = [
  "Summit", "Canyon", "Pine", "Ridgeview", "Copper", "Granite", "Blue Mesa", "Harbor", "Aspen", "Cedar",
  "Redstone", "Valley", "Northwind", "Prairie", "Sierra", "Juniper", "Lakeside", "Ironwood", "Sagebrush", "Timberline",
];
const COMPANY_KINDS = ["Supply", "Lumber", "Electric", "Plumbing", "Tile & Stone", "Roofing", "Concrete", "Glass", "Paint Co.", "Rentals"];
const ROLES = ["Owner", "Project Manager", "Estimator", "Accounts Payable", "Foreman", "Inspector", "Sales Rep", "Office Manager", null];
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

/** Names whose letters the filter must read with care, and the two global search finds. */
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

/** Links for one contact: none (personal), one business or several. */
function drawLinks(random, businessIds) {
  const roll = random.next();
  if (roll < 0.2 || businessIds.length === 0) return [];
  if (roll < 0.75) return [random.pick(businessIds)];
  return [...businessIds];
}

function generatedContact(random, index, type) {
  const first = random.pick(FIRST_NAMES);
  const last = random.pick(LAST_NAMES);
  const style = random.next();
  let name = `${first} ${last}`;
  if (style < 0.15) name = `${last}, ${first}`;
  else if (style < 0.2) name = `${first} ${last} ${random.pick(["Jr.", "Sr.", "II", "III"])}`;
  const company = type === "customer" && random.next() < 0.6 ? null : `${random.pick(COMPANY_WORDS)} ${random.pick(COMPANY_KINDS)}`;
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
 * `count` contacts with ids from `firstId`, linked among `businessIds`; those
 * without a link belong to the personal workspace of `ownerUserId`.
 */
export function generateContacts({ count, firstId = 1, businessIds, ownerUserId, seed = 33, includeSpecialNames = false, archivedShare = 0.08 }) {
  const random = generator(seed);
  const contacts = [];
  for (let index = 0; index < count; index += 1) {
    const special = includeSpecialNames ? SPECIAL_NAMES[index] : undefined;
    const type = special?.[1] ?? CONTACT_TYPE_KEYS[index % CONTACT_TYPE_KEYS.length];
    const fields = special
      ? { phone: null, email: null, company: null, role: null, address: null, website: null, notes: null, ...special[2], name: special[0], contact_type: type }
      : generatedContact(random, index, type);
    const archived = !special && random.next() < archivedShare;
    contacts.push({
      id: firstId + index,
      ...fields,
      business_ids: special && index < 2 ? [businessIds[index % businessIds.length]] : drawLinks(random, businessIds),
      owner_user_id: ownerUserId,
      archived_at: archived ? new Date(Date.UTC(2026, 10, 1 + (index % 28), 15)).toISOString() : null,
    });
  }
  return contacts;
}

/** The address book the demo owner starts with. */
export function seedContacts({ businessIds, ownerUserId }) {
  return generateContacts({ count: 400, businessIds, ownerUserId, includeSpecialNames: true });
}
