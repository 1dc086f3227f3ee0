// The shared address book: GET, POST, PATCH and DELETE /contacts and the
// restore of archived contacts. A contact linked to businesses is seen by
// every user of those businesses; one without a business link lives in its
// owner's personal workspace and is seen by that user alone.
import { withUser } from "../auth.mjs";
import { hasAreaAccess } from "../permissions.mjs";
import { objectBody, sendJson, sendNoContent, sendValidationError } from "../http.mjs";
import { CONTACT_TYPE_KEYS, generateContacts, seedContacts } from "../seed/contacts.mjs";

const CONTACTS = "contacts";
const TEXT_LIMITS = { phone: 255, email: 255, company: 255, role: 255, website: 255, address: 1000, notes: 8000 };
const NAME_LIMIT = 255;
const NO_ACCESS = "Your Owner has not granted access to contacts.";
const NOT_FOUND = "Contact not found.";

/** Lower case without accents, so "ÉMILE" finds "emile". */
export function foldText(text) {
  return String(text ?? "")
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .toLowerCase();
}

function problem(field, type, msg) {
  return { loc: ["body", field], type, msg };
}

/** Contacts in name order, accents and case aside; equal names by id. */
function byName(contacts) {
  return contacts
    .map((contact) => ({ key: foldText(contact.name).trim(), contact }))
    .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : a.contact.id - b.contact.id))
    .map(({ contact }) => contact);
}

function contactId(params) {
  return /^[0-9]+$/.test(params.id) ? Number(params.id) : null;
}

export function register(router, store, { testControls = false } = {}) {
  const book = () =>
    store.collection(CONTACTS, () => {
      const businessIds = store.workspace.businesses.filter((business) => !business.is_personal).map((business) => business.id);
      const owner = store.findUserByEmail("demo@velmora.test");
      const records = seedContacts({ businessIds, ownerUserId: owner?.id ?? 1 });
      return { records, nextId: records.length + 1 };
    });

  const businessesOf = () => store.workspace.businesses;
  const sharedLinks = (contact) => {
    const shared = new Set(businessesOf().filter((business) => !business.is_personal).map((business) => business.id));
    return contact.business_ids.filter((id) => shared.has(id));
  };
  const visibleTo = (user, contact) => sharedLinks(contact).length > 0 || contact.owner_user_id === user.id;

  /** The contact as the service shows it: links as {id, name, color} of businesses that still exist. */
  const present = (contact) => {
    const businesses = new Map(businessesOf().map((business) => [business.id, business]));
    const { owner_user_id: _owner, business_ids, ...fields } = contact;
    return {
      ...fields,
      businesses: business_ids
        .filter((id) => businesses.has(id))
        .map((id) => ({ id, name: businesses.get(id).name, color: businesses.get(id).color })),
    };
  };

  /** Checks the fields of a create (`partial` false) or an update; returns [errors, clean values]. */
  const validate = (fields, { partial }) => {
    const errors = [];
    const values = {};
    const has = (key) => Object.hasOwn(fields, key);
    if (!partial || has("name")) {
      const name = typeof fields.name === "string" ? fields.name.trim() : "";
      if (!name) errors.push(problem("name", "missing", "Field required"));
      else if (name.length > NAME_LIMIT) errors.push(problem("name", "string_too_long", `Value error, Name must be at most ${NAME_LIMIT} characters`));
      else values.name = name;
    }
    if (has("contact_type") || !partial) {
      const type = fields.contact_type ?? "customer";
      if (!CONTACT_TYPE_KEYS.includes(type)) errors.push(problem("contact_type", "enum", `Value error, Type must be one of ${CONTACT_TYPE_KEYS.join(", ")}`));
      else values.contact_type = type;
    }
    for (const [field, limit] of Object.entries(TEXT_LIMITS)) {
      if (!has(field)) {
        if (!partial) values[field] = null;
        continue;
      }
      const value = fields[field];
      if (value !== null && typeof value !== "string") errors.push(problem(field, "string_type", "Value error, Must be text"));
      else if (typeof value === "string" && value.trim().length > limit) errors.push(problem(field, "string_too_long", `Value error, At most ${limit} characters`));
      else values[field] = typeof value === "string" && value.trim() ? value.trim() : null;
    }
    if (has("business_ids") || !partial) {
      const ids = fields.business_ids ?? [];
      const own = new Set(businessesOf().map((business) => business.id));
      if (!Array.isArray(ids) || ids.some((id) => !Number.isInteger(id))) {
        errors.push(problem("business_ids", "list_type", "Value error, Businesses must be a list of business ids"));
      } else if (ids.some((id) => !own.has(id))) {
        errors.push(problem("business_ids", "value_error", "Value error, Choose only your own businesses"));
      } else {
        values.business_ids = [...new Set(ids)];
      }
    }
    return [errors, values];
  };

  /** Runs `handler` for a user with the contacts area, with the addressed contact when there is an id. */
  const contactsRoute = (handler) =>
    withUser(store, (context) => {
      if (!hasAreaAccess(context.user, "contacts")) return sendJson(context.res, 403, { detail: NO_ACCESS });
      if (context.params.id === undefined) return handler(context);
      const id = contactId(context.params);
      const contact = book().records.find((entry) => entry.id === id);
      if (!contact || !visibleTo(context.user, contact)) return sendJson(context.res, 404, { detail: NOT_FOUND });
      return handler({ ...context, contact });
    });

  router.add(
    "GET",
    "/contacts",
    contactsRoute(({ res, query, user }) => {
      const needle = foldText(query.get("search") ?? "").trim();
      const type = query.get("contact_type");
      const includeArchived = query.get("include_archived") === "true";
      const listed = book()
        .records.filter((contact) => visibleTo(user, contact))
        .filter((contact) => includeArchived || contact.archived_at === null)
        .filter((contact) => !type || contact.contact_type === type)
        .filter((contact) => !needle || [contact.name, contact.company, contact.email, contact.phone].some((text) => foldText(text).includes(needle)));
      sendJson(res, 200, byName(listed).map(present));
    }),
  );

  router.add(
    "POST",
    "/contacts",
    contactsRoute(({ res, body, user }) => {
      const [errors, values] = validate(objectBody(body) ?? {}, { partial: false });
      if (errors.length > 0) return sendValidationError(res, errors);
      const state = book();
      const contact = { id: state.nextId++, ...values, owner_user_id: user.id, archived_at: null };
      state.records.push(contact);
      sendJson(res, 201, present(contact));
    }),
  );

  router.add(
    "PATCH",
    "/contacts/:id",
    contactsRoute(({ res, body, contact }) => {
      const [errors, values] = validate(objectBody(body) ?? {}, { partial: true });
      if (errors.length > 0) return sendValidationError(res, errors);
      Object.assign(contact, values);
      sendJson(res, 200, present(contact));
    }),
  );

  router.add(
    "DELETE",
    "/contacts/:id",
    contactsRoute(({ res, contact }) => {
      const state = book();
      state.records = state.records.filter((entry) => entry !== contact);
      sendNoContent(res);
    }),
  );

  router.add(
    "POST",
    "/contacts/:id/restore",
    contactsRoute(({ res, contact }) => {
      contact.archived_at = null;
      sendJson(res, 200, present(contact));
    }),
  );

  if (!testControls) return;

  // Test-only: adds {count} generated contacts (benchmarks), linked among the shared businesses.
  router.add("POST", "/__test__/contacts/bulk", ({ res, body }) => {
    const count = Number(objectBody(body)?.count);
    if (!Number.isInteger(count) || count < 1 || count > 100_000) {
      return sendValidationError(res, [problem("count", "value_error", "Value error, Count must be from 1 to 100000")]);
    }
    const state = book();
    const businessIds = businessesOf().filter((business) => !business.is_personal).map((business) => business.id);
    const owner = store.findUserByEmail("demo@velmora.test");
    const added = generateContacts({ count, firstId: state.nextId, businessIds, ownerUserId: owner?.id ?? 1, seed: state.nextId });
    state.records.push(...added);
    state.nextId += count;
    sendJson(res, 200, { count: state.records.length });
  });
}
