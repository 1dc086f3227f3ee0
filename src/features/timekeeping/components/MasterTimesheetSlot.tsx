/**
 * Where the owner's master timesheet (payroll and workers' compensation of the
 * business) is mounted; the report itself is built separately.
 */
export interface MasterTimesheetProps {
  businessId: number;
  timezone: string;
  businessName: string;
}

export function MasterTimesheetSlot({ businessName }: MasterTimesheetProps) {
  return <section aria-label="Master Timesheet" data-business={businessName} />;
}
