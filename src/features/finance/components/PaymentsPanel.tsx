// Public path of the payments tab; it lives in payments/.
export * from "@/features/finance/payments/components/PaymentsPanel";
