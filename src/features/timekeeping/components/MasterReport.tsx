/**
 * The printable master timesheet: payroll per employee, workers' comp per
 * employee and class code, and the month's class-code totals, from the week
 * and month answers side by side. A long report draws the rows near the window
 * only; printing draws every row.
 */
import { memo, useMemo, type ReactNode } from "react";
import type { MasterTimesheet, PersonTotals } from "../api/masterTimesheetApi";
import {
  allClasses,
  classCodeOf,
  classOfPerson,
  hoursCell,
  moneyCell,
  monthClasses,
  ratesMissing,
  reportPeople,
} from "../lib/masterReport";
import { WindowedTableRows } from "./WindowedTableRows";
import { useIdKey } from "@/lib/listKeys";

export const MISSING_RATES_WARNING =
  "Add the missing effective-dated rates. Unclassified hours need a class code before their Workers’ Comp premium can be estimated.";
export const BASIS_FOOTNOTE = " Shifts use their recorded work date. Weeks run Monday–Sunday.";
const NO_PEOPLE = "No employees or time recorded for this period.";

export interface MasterReportProps {
  /** The answers, absent while loading or after a failure. */
  week?: MasterTimesheet;
  month?: MasterTimesheet;
  monthLoading: boolean;
  /** Both periods answered without failure. */
  bothLoaded: boolean;
  /** The line under the print heading: the week range and the month. */
  periodLine: string;
  businessName: string;
  /** Every row drawn, whatever the window shows: the page is being printed. */
  printing: boolean;
}

/** From this many employees on, the employee tables draw only the rows near the window. */
export const WINDOWED_REPORT_FROM = 100;
const ROW_HEIGHT = 37;

const cell = "p-2";
const numberCell = "p-2 text-right tabular-nums";
const sectionClass = "space-y-2 rounded-xl border border-ink/10 p-3";

function Header({ columns }: { columns: string[] }) {
  return (
    <thead>
      <tr className="border-b border-ink/10">
        {columns.map((column, index) => (
          <th key={column} scope="col" className={index === 0 ? `${cell} text-left` : `${numberCell} font-semibold`}>
            {column}
          </th>
        ))}
      </tr>
    </thead>
  );
}

function Footer({ label, cells }: { label: string; cells: string[] }) {
  return (
    <tfoot>
      <tr className="border-t border-ink/20 font-semibold">
        <th scope="row" className={`${cell} text-left`}>
          {label}
        </th>
        {cells.map((value, index) => (
          <td key={index} className={numberCell}>
            {value}
          </td>
        ))}
      </tr>
    </tfoot>
  );
}

function EmptyRow({ columns }: { columns: number }) {
  return (
    <tr>
      <td colSpan={columns} className={cell}>
        {NO_PEOPLE}
      </td>
    </tr>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={sectionClass} aria-label={title}>
      {/* The heading prints on the page of its table's caption and first rows. */}
      <h3 className="print-keep-with-next text-lg font-semibold">{title}</h3>
      <div className="overflow-x-auto">{children}</div>
    </section>
  );
}

/** Each answer's people by id, so every row finds its figures without a search. */
const peopleById = (report?: MasterTimesheet) =>
  new Map<number, PersonTotals>((report?.people ?? []).map((person) => [person.id, person]));

// Thousands of rows: drawn again only when an answer or the heading changes, not when the toolbar or the rates panel does.
export const MasterReport = memo(function MasterReport({
  week,
  month,
  monthLoading,
  bothLoaded,
  periodLine,
  businessName,
  printing,
}: MasterReportProps) {
  const { people, classes, monthOnly, weekPeople, monthPeople } = useMemo(
    () => ({
      people: reportPeople(week, month),
      classes: allClasses(week, month),
      monthOnly: monthClasses(month),
      weekPeople: peopleById(week),
      monthPeople: peopleById(month),
    }),
    [week, month],
  );
  const empty = bothLoaded && people.length === 0;
  const basis = (month ?? week)?.basis;
  const whole = printing || people.length < WINDOWED_REPORT_FROM;
  const personKey = useIdKey(people);

  return (
    <div className="timesheet-print-report space-y-4">
      <header className="hidden print:block">
        <h2 className="text-xl font-semibold">{businessName ? `${businessName} · Timesheet` : "Timesheet"}</h2>
        <p>{periodLine}</p>
      </header>
      <div className="grid gap-4 lg:grid-cols-2">
        <Section title="Payroll">
          <table className="w-full table-fixed text-sm">
            <caption className="text-left text-sm text-graphite">Payroll by employee</caption>
            <Header columns={["Employee", "Weekly Hours", "Weekly Pay", "Monthly Hours", "Monthly Pay"]} />
            <tbody>
              {empty ? (
                <EmptyRow columns={5} />
              ) : (
                <WindowedTableRows
                  count={people.length}
                  kind="rows"
                  columns={5}
                  estimatedHeight={() => ROW_HEIGHT}
                  keyOf={personKey}
                  whole={whole}
                  renderRow={(index, measured) => {
                    const person = people[index];
                    const inWeek = weekPeople.get(person.id);
                    const inMonth = monthPeople.get(person.id);
                    return (
                      <tr {...measured} className="border-b border-ink/5">
                        <th scope="row" className={`${cell} text-left font-normal`}>
                          {person.name}
                        </th>
                        <td className={numberCell}>{hoursCell(week, inWeek?.seconds)}</td>
                        <td className={numberCell}>{moneyCell(week, inWeek?.payroll_cents)}</td>
                        <td className={numberCell}>{hoursCell(month, inMonth?.seconds)}</td>
                        <td className={numberCell}>{moneyCell(month, inMonth?.payroll_cents)}</td>
                      </tr>
                    );
                  }}
                />
              )}
            </tbody>
            <Footer
              label="Company Total"
              cells={[
                hoursCell(week, week?.total.seconds),
                moneyCell(week, week?.total.payroll_cents),
                hoursCell(month, month?.total.seconds),
                moneyCell(month, month?.total.payroll_cents),
              ]}
            />
          </table>
        </Section>
        <Section title="Employee WC">
          <table className="w-full table-fixed text-sm">
            <caption className="text-left text-sm text-graphite">Employee WC totals and monthly class-code hours</caption>
            <Header columns={["Employee / Class Code", "Monthly Hours", "Weekly WC", "Monthly WC"]} />
            {empty ? (
              <tbody>
                <EmptyRow columns={4} />
              </tbody>
            ) : (
              // One body per employee: the employee's row and a row per class code.
              <WindowedTableRows
                count={people.length}
                kind="bodies"
                columns={4}
                estimatedHeight={() => ROW_HEIGHT * (classes.length + 1)}
                keyOf={personKey}
                whole={whole}
                renderRow={(index, measured) => {
                  const person = people[index];
                  const inWeek = weekPeople.get(person.id);
                  const inMonth = monthPeople.get(person.id);
                  const open = Math.max(inWeek?.open_shifts ?? 0, inMonth?.open_shifts ?? 0);
                  return (
                    <tbody {...measured}>
                      <tr className="border-b border-ink/10 bg-ink/5">
                        <th scope="rowgroup" colSpan={4} className={`${cell} text-left`}>
                          {person.name}
                          {open > 0 && (
                            <span className="ml-2 rounded bg-amber-100 px-1.5 text-xs font-semibold text-amber-900">{`${open} Open`}</span>
                          )}
                        </th>
                      </tr>
                      {classes.map((entry) => (
                        <tr key={entry.id} className="border-b border-ink/5">
                          <th scope="row" title={entry.name} className={`${cell} pl-6 text-left font-normal`}>
                            {classCodeOf(entry.name)}
                          </th>
                          <td className={numberCell}>{hoursCell(month, classOfPerson(inMonth, entry.id)?.seconds)}</td>
                          <td className={numberCell}>{moneyCell(week, classOfPerson(inWeek, entry.id)?.comp_cents)}</td>
                          <td className={numberCell}>{moneyCell(month, classOfPerson(inMonth, entry.id)?.comp_cents)}</td>
                        </tr>
                      ))}
                    </tbody>
                  );
                }}
              />
            )}
            <Footer
              label="Company Total"
              cells={["", moneyCell(week, week?.total.comp_cents), moneyCell(month, month?.total.comp_cents)]}
            />
          </table>
        </Section>
      </div>
      <Section title="Class Code Totals">
        {monthLoading && <p>Loading monthly totals…</p>}
        {month && (
          <table className="w-full table-fixed text-sm">
            <caption className="text-left text-sm text-graphite">Monthly class-code grand totals across all employees</caption>
            <Header columns={["Class Code", "Monthly Hours", "Monthly WC"]} />
            <tbody>
              {monthOnly.length === 0 ? (
                <tr>
                  <td colSpan={3} className={cell}>
                    No hours recorded this month.
                  </td>
                </tr>
              ) : (
                monthOnly.map((entry) => (
                  <tr key={entry.id} className="border-b border-ink/5">
                    <th scope="row" title={entry.name} className={`${cell} text-left font-normal`}>
                      {classCodeOf(entry.name)}
                    </th>
                    <td className={numberCell}>{hoursCell(month, entry.seconds)}</td>
                    <td className={numberCell}>{moneyCell(month, entry.comp_cents)}</td>
                  </tr>
                ))
              )}
            </tbody>
            <Footer label="Grand Total" cells={["", moneyCell(month, month.total.comp_cents)]} />
          </table>
        )}
      </Section>
      {ratesMissing(week, month) && (
        <p className="rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900">{MISSING_RATES_WARNING}</p>
      )}
      {basis !== undefined && <p className="text-sm text-graphite">{basis + BASIS_FOOTNOTE}</p>}
    </div>
  );
});
