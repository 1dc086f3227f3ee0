/**
 * Worked seconds as hours with two decimals: the one rounding rule of every timesheet view (My and
 * Daily Timesheet rows, totals and class-code sums, and the master timesheet). Hundredths of an hour
 * are counted from the seconds themselves, 36 to a hundredth, and a half rounds up, so a week of
 * 3,618 seconds reads 1.01 everywhere. Dividing by 3,600 first leaves 1.005 as a binary fraction
 * just below it, which toFixed printed as 1.00 in one view while another rounded it to 1.01.
 */
export function formatWorkedHours(seconds: number): string {
  return (Math.round(seconds / 36) / 100).toFixed(2);
}
