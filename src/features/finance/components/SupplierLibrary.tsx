// Public path of the supplier library; it lives in supplier-library/.
export * from "@/features/finance/supplier-library/components/SupplierLibrary";
