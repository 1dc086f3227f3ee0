// Public path of the invoice rules; they live in invoices/lib.
export * from "@/features/finance/invoices/lib/invoiceRules";
