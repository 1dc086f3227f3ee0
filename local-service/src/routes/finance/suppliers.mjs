// A business's named suppliers and their products. Products entered by hand
// are marked manual, which keeps later imports from changing them.
import { created, noContent } from "../../http.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import { PRODUCTS, SUPPLIERS } from "../../store/seed/finance.mjs";
import { t } from "../../validation.mjs";
import {
  BUSINESS_PATH,
  FINANCE_AREA,
  FINANCE_WRITE,
  businessRecords,
  financeBusiness,
  financeRecord,
  financeWriteBusiness,
  findInBusiness,
  recordFinanceEvent,
} from "./financeAccess.mjs";
import { PRICE_TEXT, priceToCents } from "./priceText.mjs";

const SUPPLIER = {
  name: t.string({ required: true, trim: true, max: 200 }),
  abbreviation: t.string({ required: true, trim: true, max: 12, pattern: /^[A-Za-z0-9_-]+$/ }),
};

const PRODUCT = {
  sku: t.string({ required: true, trim: true, max: 100 }),
  description: t.string({ required: true, trim: true, max: 500 }),
  unit: t.string({ required: true, trim: true, max: 50 }),
  equivalence_key: t.string({ nullable: true, trim: true, max: 200 }),
  unit_price: PRICE_TEXT,
};

const SUPPLIER_NOT_FOUND = "Supplier not found.";
const SUPPLIER_HISTORY = { objectType: "supplier", category: "financial" };

function productFields(context, input) {
  return {
    sku: input.sku,
    description: input.description,
    unit: input.unit,
    equivalence_key: input.equivalence_key || null,
    price_cents: priceToCents(input.unit_price),
    manual: true,
    updated_at: context.store.now().toISOString(),
  };
}

export const routes = [
  {
    method: "GET",
    path: `${BUSINESS_PATH}/suppliers`,
    ...FINANCE_AREA,
    handler: (context) => businessRecords(context.store.table(SUPPLIERS), financeBusiness(context)),
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/suppliers`,
    ...FINANCE_WRITE,
    body: SUPPLIER,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const supplier = createRecord(
        context,
        SUPPLIERS,
        { customer_id: context.customer.id, business_id: businessId, ...context.input },
        SUPPLIER_HISTORY,
      );
      recordFinanceEvent(context, businessId, "supplier_created", { supplier_id: supplier.id, name: supplier.name });
      return created(financeRecord(supplier));
    },
  },
  {
    method: "PATCH",
    path: `${BUSINESS_PATH}/suppliers/:supplierId`,
    ...FINANCE_WRITE,
    body: SUPPLIER,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const supplier = findInBusiness(context.store.table(SUPPLIERS), businessId, context.params.supplierId, SUPPLIER_NOT_FOUND);
      updateRecord(context, supplier, context.input, SUPPLIER_HISTORY);
      recordFinanceEvent(context, businessId, "supplier_updated", { supplier_id: supplier.id, name: supplier.name });
      return financeRecord(supplier);
    },
  },
  {
    method: "DELETE",
    path: `${BUSINESS_PATH}/suppliers/:supplierId`,
    ...FINANCE_WRITE,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const supplier = findInBusiness(context.store.table(SUPPLIERS), businessId, context.params.supplierId, SUPPLIER_NOT_FOUND);
      const products = context.store.table(PRODUCTS);
      for (const product of products.where((entry) => entry.supplier_id === supplier.id)) products.delete(product.id);
      deleteRecord(context, SUPPLIERS, supplier, SUPPLIER_HISTORY);
      recordFinanceEvent(context, businessId, "supplier_deleted", { supplier_id: supplier.id, name: supplier.name });
      return noContent();
    },
  },
  {
    method: "GET",
    path: `${BUSINESS_PATH}/products`,
    ...FINANCE_AREA,
    handler: (context) => businessRecords(context.store.table(PRODUCTS), financeBusiness(context)),
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/suppliers/:supplierId/products`,
    ...FINANCE_WRITE,
    body: PRODUCT,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const supplier = findInBusiness(context.store.table(SUPPLIERS), businessId, context.params.supplierId, SUPPLIER_NOT_FOUND);
      const product = context.store.table(PRODUCTS).insert({
        customer_id: context.customer.id,
        business_id: businessId,
        supplier_id: supplier.id,
        ...productFields(context, context.input),
      });
      recordFinanceEvent(context, businessId, "manual_product_saved", {
        product_id: product.id,
        sku: product.sku,
        price_cents: product.price_cents,
      });
      return created(financeRecord(product));
    },
  },
  {
    method: "PATCH",
    path: `${BUSINESS_PATH}/products/:productId`,
    ...FINANCE_WRITE,
    body: PRODUCT,
    handler(context) {
      const businessId = financeWriteBusiness(context);
      const product = findInBusiness(context.store.table(PRODUCTS), businessId, context.params.productId, "Product not found.");
      Object.assign(product, productFields(context, context.input));
      recordFinanceEvent(context, businessId, "manual_product_saved", {
        product_id: product.id,
        sku: product.sku,
        price_cents: product.price_cents,
      });
      return financeRecord(product);
    },
  },
];
