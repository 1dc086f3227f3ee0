// Public path of the audit history list; it lives in history/.
export * from "@/features/finance/history/components/FinanceEventHistory";
