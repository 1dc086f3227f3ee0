/** The five lists of a workspace and the groups operating procedures are filed under. */
import { AlarmClock, CalendarClock, ClipboardList, Inbox, Users, type LucideIcon } from "lucide-react";
import {
  compareCommandCenterItems,
  procedureGroupOf,
  type CommandCenterItem,
  type CommandCenterSectionId,
} from "@/records/commandCenter";

export interface CommandCenterSection {
  id: CommandCenterSectionId;
  title: string;
  subtitle: string;
  /** Whether its cards offer the completion toggle. */
  completable: boolean;
  icon: LucideIcon;
  /** Classes of the icon tile. */
  accent: string;
}

export const COMMAND_CENTER_SECTIONS: readonly CommandCenterSection[] = [
  {
    id: "today",
    title: "Focus",
    subtitle: "Current work requiring attention",
    completable: true,
    icon: ClipboardList,
    accent: "bg-sky-100 text-sky-800",
  },
  {
    id: "waiting",
    title: "Waiting",
    subtitle: "Someone else owes me something",
    completable: true,
    icon: Users,
    accent: "bg-amber-100 text-amber-800",
  },
  {
    id: "triggers",
    title: "Triggers",
    subtitle: "Do this when something else happens",
    completable: true,
    icon: AlarmClock,
    accent: "bg-rose-100 text-rose-800",
  },
  {
    id: "recurring",
    title: "Operating Procedures",
    subtitle: "Standard work I never want to remember",
    completable: true,
    icon: CalendarClock,
    accent: "bg-emerald-100 text-emerald-800",
  },
  {
    id: "inbox",
    title: "Brain Dump",
    subtitle: "Random thoughts, tasks, ideas, reminders",
    completable: false,
    icon: Inbox,
    accent: "bg-violet-100 text-violet-800",
  },
];

export const PROCEDURE_GROUPS: readonly { id: string; label: string; gathers: readonly string[] }[] = [
  { id: "daily", label: "Daily", gathers: ["daily"] },
  { id: "weekly", label: "Weekly", gathers: ["weekly", "friday"] },
  { id: "biweekly", label: "Biweekly", gathers: ["biweekly"] },
  { id: "monthly", label: "Monthly", gathers: ["monthly", "first_of_month"] },
  { id: "quarterly", label: "Quarterly", gathers: ["quarterly"] },
  { id: "yearly", label: "Yearly", gathers: ["yearly"] },
  { id: "custom", label: "Custom", gathers: ["general", "custom"] },
];

/** Each section's items in display order. */
export function itemsBySection<T extends CommandCenterItem>(items: readonly T[]): Map<string, T[]> {
  const bySection = new Map<string, T[]>(COMMAND_CENTER_SECTIONS.map((section) => [section.id, []]));
  for (const item of items) bySection.get(item.section)?.push(item);
  for (const list of bySection.values()) list.sort(compareCommandCenterItems);
  return bySection;
}

/**
 * The procedure groups that hold items, in group order, each with its items in
 * the order given. An item whose group value no group gathers lies in none.
 */
export function groupProcedures<T extends CommandCenterItem>(items: readonly T[]) {
  return PROCEDURE_GROUPS.map((group) => ({
    group,
    items: items.filter((item) => group.gathers.includes(procedureGroupOf(item))),
  })).filter((entry) => entry.items.length > 0);
}
