// Estimates and change orders of a business: the live calculation (preview),
// create, update with the version the editor saw, revisions and change orders of
// approved work, and the customer's approval, which freezes the prices.
import { created, HttpError } from "../../http.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import { ESTIMATES, PRODUCTS, SUPPLIERS } from "../../store/seed/finance.mjs";
import { t, validationFailure, unprocessable, valueError } from "../../validation.mjs";
import { businessToday } from "../../shared/businesses.mjs";
import { calculateEstimate, refuseDraftAmounts, refuseOutsizedFigures } from "../../shared/estimateMath.mjs";
import {
  BUSINESS_PATH,
  FINANCE_WRITE,
  financeRecord,
  financeWriteBusiness,
  findInBusiness,
  recordFinanceEvent,
} from "./financeAccess.mjs";

const AMOUNT = t.string({ required: false, max: 30 });
const LINE = t.object({
  kind: t.enum(["material", "labor"], { required: true }),
  description: t.string({ max: 500 }),
  quantity: AMOUNT,
  unit: t.string({ required: true, trim: true, max: 50 }),
  unit_price: AMOUNT,
  taxable: t.boolean(),
  source: t.enum(["manual", "auto", "supplier"], { required: true }),
  equivalence_key: t.string({ max: 200 }),
  product_id: t.integer({ nullable: true }),
});

export const DRAFT = {
  title: t.string({ max: 200 }),
  customer: t.string({ max: 200 }),
  project_id: t.integer({ nullable: true }),
  company_name: t.string({ max: 200 }),
  company_contact: t.string({ max: 2000 }),
  logo_url: t.string({ max: 400_000 }),
  terms: t.string({ max: 5000 }),
  strategy: t.enum(["lowest", "single"], { required: true }),
  supplier_id: t.integer({ nullable: true }),
  profit_mode: t.enum(["markup", "margin"], { required: true }),
  profit_percent: AMOUNT,
  profit_enabled: t.boolean(),
  overhead_percent: AMOUNT,
  overhead_enabled: t.boolean(),
  tax_percent: AMOUNT,
  discount: AMOUNT,
  discount_mode: t.enum(["none", "fixed", "percent"], { required: true }),
  expected_version: t.integer({ min: 1 }),
  lines: t.list(LINE, { required: true, max: 2000 }),
};

const APPROVAL = {
  expected_version: t.integer({ required: true, min: 1 }),
  approved_by: t.string({ required: true, trim: true, max: 200 }),
  reference: t.string({ required: true, trim: true, max: 500 }),
  approved_on: t.date({ required: true }),
};

export const STALE_VERSION = "This estimate was changed by someone else. Reload it and apply your changes again.";
export const APPROVED_FROZEN = "This estimate is approved and its prices are frozen. Create a revision to change it.";
export const NOT_APPROVED = "Only an approved estimate can be revised or extended with a change order.";
export const NO_NESTED_CHANGE_ORDER = "A change order is made against an approved estimate, not another change order.";
const NOT_FOUND = "Estimate not found.";

/** Absent texts read as empty and absent switches as off, so every snapshot has one shape. */
function completeDraft(input) {
  const text = (value, fallback = "") => (typeof value === "string" ? value : fallback);
  return {
    title: text(input.title),
    customer: text(input.customer),
    project_id: input.project_id ?? null,
    company_name: text(input.company_name),
    company_contact: text(input.company_contact),
    logo_url: text(input.logo_url),
    terms: text(input.terms),
    strategy: input.strategy,
    supplier_id: input.supplier_id ?? null,
    profit_mode: input.profit_mode,
    profit_percent: text(input.profit_percent, "0"),
    profit_enabled: input.profit_enabled ?? false,
    overhead_percent: text(input.overhead_percent, "0"),
    overhead_enabled: input.overhead_enabled ?? false,
    tax_percent: text(input.tax_percent, "0"),
    discount: text(input.discount, "0"),
    discount_mode: input.discount_mode,
    expected_version: input.expected_version ?? 1,
    lines: input.lines.map((line) => ({
      kind: line.kind,
      description: text(line.description),
      quantity: text(line.quantity),
      unit: line.unit,
      unit_price: text(line.unit_price),
      taxable: line.taxable ?? false,
      source: line.source,
      equivalence_key: text(line.equivalence_key),
      product_id: line.product_id ?? null,
    })),
  };
}

function refuseReferences(store, businessId, draft) {
  const errors = [];
  if (draft.project_id !== null && store.table(PROJECTS).get(draft.project_id)?.business_id !== businessId) {
    errors.push(valueError(["body", "project_id"], "Choose a project of this business."));
  }
  if (draft.strategy === "single" && store.table(SUPPLIERS).get(draft.supplier_id)?.business_id !== businessId) {
    errors.push(valueError(["body", "supplier_id"], "Choose the supplier for one-supplier pricing."));
  }
  if (draft.logo_url && !/^(https:\/\/|data:image\/)/.test(draft.logo_url)) {
    errors.push(valueError(["body", "logo_url"], "The logo must be an https address or an image."));
  }
  if (errors.length) throw validationFailure(errors);
}

/** The snapshot of the request's draft, calculated with the business's current prices. */
export function snapshotOf(store, businessId, input) {
  const draft = completeDraft(input);
  refuseDraftAmounts(draft);
  refuseReferences(store, businessId, draft);
  const ofBusiness = (record) => record.business_id === businessId;
  const snapshot = calculateEstimate(draft, store.table(PRODUCTS).where(ofBusiness), store.table(SUPPLIERS).where(ofBusiness));
  refuseOutsizedFigures(snapshot);
  return snapshot;
}

function findEstimate(context, businessId) {
  return findInBusiness(context.store.table(ESTIMATES), businessId, Number(context.params.estimateId), NOT_FOUND);
}

function refuseStale(estimate, expectedVersion) {
  if (expectedVersion !== estimate.version) throw new HttpError(409, STALE_VERSION);
}

export function insertEstimate(store, fields) {
  const now = store.now().toISOString();
  return store
    .table(ESTIMATES)
    .insert({ status: "draft", version: 1, parent_id: null, approval: null, created_at: now, updated_at: now, ...fields });
}

function newEstimate(context, businessId, fields) {
  return insertEstimate(context.store, { customer_id: context.customer.id, business_id: businessId, ...fields });
}

const answer = (estimate) => financeRecord(estimate);

export const routes = [
  {
    method: "POST",
    path: `${BUSINESS_PATH}/estimates/preview`,
    ...FINANCE_WRITE,
    body: DRAFT,
    handler: (context) => snapshotOf(context.store, financeWriteBusiness(context), context.input),
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/estimates`,
    ...FINANCE_WRITE,
    body: DRAFT,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const estimate = newEstimate(context, businessId, {
        kind: "estimate",
        snapshot: snapshotOf(context.store, businessId, context.input),
      });
      recordFinanceEvent(
        context,
        businessId,
        "estimate_created",
        { title: estimate.snapshot.title },
        { estimate_id: estimate.id },
      );
      return created(answer(estimate));
    },
  },
  {
    method: "PUT",
    path: `${BUSINESS_PATH}/estimates/:estimateId`,
    ...FINANCE_WRITE,
    body: DRAFT,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const estimate = findEstimate(context, businessId);
      if (estimate.status === "approved") throw new HttpError(409, APPROVED_FROZEN);
      refuseStale(estimate, context.input.expected_version);
      const snapshot = snapshotOf(context.store, businessId, context.input);
      Object.assign(estimate, { snapshot, version: estimate.version + 1, updated_at: context.store.now().toISOString() });
      recordFinanceEvent(
        context,
        businessId,
        "estimate_updated",
        { title: snapshot.title, version: estimate.version },
        { estimate_id: estimate.id },
      );
      return answer(estimate);
    },
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/estimates/:estimateId/change-orders`,
    ...FINANCE_WRITE,
    body: DRAFT,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const parent = findEstimate(context, businessId);
      if (parent.kind !== "estimate") throw new HttpError(409, NO_NESTED_CHANGE_ORDER);
      if (parent.status !== "approved") throw new HttpError(409, NOT_APPROVED);
      const order = newEstimate(context, businessId, {
        kind: "change_order",
        parent_id: parent.id,
        snapshot: snapshotOf(context.store, businessId, context.input),
      });
      recordFinanceEvent(
        context,
        businessId,
        "change_order_created",
        { title: order.snapshot.title, parent_id: parent.id },
        { estimate_id: order.id },
      );
      return created(answer(order));
    },
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/estimates/:estimateId/revise`,
    ...FINANCE_WRITE,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const parent = findEstimate(context, businessId);
      if (parent.status !== "approved") throw new HttpError(409, NOT_APPROVED);
      // The revision starts from the approved prices; a change and a save recalculate it.
      const revision = newEstimate(context, businessId, {
        kind: parent.kind,
        parent_id: parent.id,
        snapshot: structuredClone(parent.snapshot),
      });
      recordFinanceEvent(context, businessId, "estimate_revised", { parent_id: parent.id }, { estimate_id: revision.id });
      return created(answer(revision));
    },
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/estimates/:estimateId/approve`,
    ...FINANCE_WRITE,
    body: APPROVAL,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const estimate = findEstimate(context, businessId);
      const { expected_version: version, approved_by, reference, approved_on } = context.input;
      if (approved_on > businessToday(context.store, businessId)) {
        throw unprocessable(["body", "approved_on"], "The approval date cannot be in the future.");
      }
      if (estimate.status === "approved") throw new HttpError(409, "This estimate is already approved.");
      refuseStale(estimate, version);
      Object.assign(estimate, {
        status: "approved",
        version: estimate.version + 1,
        approval: { approved_by, reference, approved_on },
        updated_at: context.store.now().toISOString(),
      });
      recordFinanceEvent(
        context,
        businessId,
        "estimate_approved",
        { approved_by, reference, approved_on },
        { estimate_id: estimate.id },
      );
      return answer(estimate);
    },
  },
];
