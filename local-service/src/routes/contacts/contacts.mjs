// The customer's address book: list, create, edit, delete for good and restore
// of archived contacts. A contact linked to businesses is seen by every member
// with the contacts area who works in one of them; one without a business link
// lives in its owner's personal workspace and is seen by that member alone.
import { HttpError, created, noContent } from "../../http.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import { businessesOf, liveBusinesses } from "../../shared/businesses.mjs";
import { contactsSeenBy } from "../../shared/contactAccess.mjs";
import { foldText } from "../../shared/foldText.mjs";
import contactsSeed, { CONTACTS, CONTACT_TYPE_KEYS } from "../../store/seed/contacts.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t, unprocessable } from "../../validation.mjs";

const AREA = { role: "employee", area: "contacts", refusal: "Your Owner has not granted access to contacts." };
const NOT_FOUND = "Contact not found.";

const optionalText = (max) => t.string({ nullable: true, trim: true, max });
const OPTIONAL_TEXTS = ["phone", "email", "company", "role", "address", "website", "notes"];

export const CONTACT = {
  name: t.string({ required: true, trim: true, max: 255 }),
  contact_type: t.enum(CONTACT_TYPE_KEYS, { default: "customer" }),
  phone: optionalText(255),
  email: optionalText(255),
  company: optionalText(255),
  role: optionalText(255),
  address: optionalText(1000),
  website: optionalText(255),
  notes: optionalText(8000),
  business_ids: t.list(t.integer(), { default: [] }),
};

const LIST_QUERY = {
  search: t.string({ trim: true, max: 255 }),
  contact_type: t.enum(CONTACT_TYPE_KEYS),
  include_archived: t.boolean(),
};

/** Contacts in name order, accents and case aside; equal names by id. */
function byName(contacts) {
  return contacts
    .map((contact) => ({ key: foldText(contact.name).trim(), contact }))
    .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : a.contact.id - b.contact.id))
    .map(({ contact }) => contact);
}

/** The customer's live businesses by id, looked up once for a whole list of contacts. */
function liveBusinessesById(store, customer) {
  return new Map(liveBusinesses(store, customer).map((business) => [business.id, business]));
}

/** The contact as the service answers it: links as {id, name, color} of live businesses. */
function publicContact(store, customer, contact, businesses = liveBusinessesById(store, customer)) {
  const { customer_id: _customer, owner_user_id: _owner, business_ids, ...fields } = contact;
  return {
    ...fields,
    businesses: business_ids
      .filter((id) => businesses.has(id))
      .map((id) => ({ id, name: businesses.get(id).name, color: businesses.get(id).color })),
  };
}

/** The checked fields of a create or an edit (of `contact`): blank texts as null, links checked. */
function cleanInput({ store, customer, user }, input, contact = null) {
  const values = { ...input };
  for (const field of OPTIONAL_TEXTS) if (values[field] === "") values[field] = null;
  if (values.business_ids)
    values.business_ids = checkedLinks(store, customer, user, values.business_ids, contact?.business_ids ?? []);
  return values;
}

/**
 * The links of a create or an edit: each a business the user works in, or one
 * the contact was linked to already (a member keeps the links they cannot see), once.
 */
function checkedLinks(store, customer, user, ids, kept) {
  const own = new Set([...businessesOf(store, customer, user).map((business) => business.id), ...kept]);
  if (ids.some((id) => !own.has(id))) {
    throw unprocessable(["body", "business_ids"], "Choose only your own businesses");
  }
  return [...new Set(ids)];
}

/** The member's contact with the id of the path; 404 otherwise (also for another customer's or member's). */
function findContact({ store, customer, user, params }) {
  const contact = store.table(CONTACTS).get(params.id);
  if (!contact || !contactsSeenBy(store, customer, user).includes(contact)) throw new HttpError(404, NOT_FOUND);
  return contact;
}

export const routes = [
  {
    method: "GET",
    path: "/contacts",
    ...AREA,
    query: LIST_QUERY,
    handler({ store, customer, user, queryInput }) {
      const { search = "", contact_type: type, include_archived: includeArchived = false } = queryInput;
      const listed = contactsSeenBy(store, customer, user, search)
        .filter((contact) => includeArchived || contact.archived_at === null)
        .filter((contact) => !type || contact.contact_type === type);
      const businesses = liveBusinessesById(store, customer);
      return byName(listed).map((contact) => publicContact(store, customer, contact, businesses));
    },
  },
  {
    method: "POST",
    path: "/contacts",
    ...AREA,
    body: CONTACT,
    handler(context) {
      const { store, customer, user, input } = context;
      const values = cleanInput(context, input);
      const contact = createRecord(
        context,
        CONTACTS,
        { customer_id: customer.id, ...values, owner_user_id: user.id, archived_at: null },
        { objectType: "contact" },
      );
      return created(publicContact(store, customer, contact));
    },
  },
  {
    method: "PATCH",
    path: "/contacts/:id",
    ...AREA,
    body: CONTACT,
    partial: true,
    handler(context) {
      const { store, customer, input } = context;
      const contact = findContact(context);
      updateRecord(context, contact, cleanInput(context, input, contact), { objectType: "contact" });
      return publicContact(store, customer, contact);
    },
  },
  {
    method: "DELETE",
    path: "/contacts/:id",
    ...AREA,
    handler(context) {
      deleteRecord(context, CONTACTS, findContact(context), { objectType: "contact" });
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/contacts/:id/restore",
    ...AREA,
    handler(context) {
      const contact = findContact(context);
      if (contact.archived_at !== null) {
        updateRecord(
          context,
          contact,
          { archived_at: null },
          { objectType: "contact", summary: `Contact restored: ${contact.name}` },
        );
      }
      return publicContact(context.store, context.customer, contact);
    },
  },
];

export const testRoutes = [
  // {count, customer_id?}: adds generated contacts to one customer's book (the demo customer's
  // unless told otherwise), and nothing else, for the contacts benchmark.
  {
    method: "POST",
    path: "/contacts/grow",
    body: { count: t.integer({ required: true, min: 1, max: 100_000 }), customer_id: t.integer({ default: 1 }) },
    handler({ store, input }) {
      if (!store.customers.get(input.customer_id)) throw new HttpError(404, "No such customer.");
      contactsSeed.grow(store, seedContext(store.now()), { count: input.count, customerId: input.customer_id });
      return { count: store.table(CONTACTS).where((contact) => contact.customer_id === input.customer_id).length };
    },
  },
];
