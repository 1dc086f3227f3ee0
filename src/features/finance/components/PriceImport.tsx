// Public path of the supplier price import; it lives in supplier-library/.
export * from "@/features/finance/supplier-library/components/PriceImport";
