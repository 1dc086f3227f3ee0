/** What a chip or task card hands the page's drag when a press begins on it. */
import type { PointerEvent as ReactPointerEvent } from "react";
import type { CalendarEvent, CalendarProjectTask } from "@/records/calendar";

export type EventPointerStart = (event: CalendarEvent, pointer: ReactPointerEvent<HTMLElement>, resize: boolean) => void;

export type TaskPressMode = "move" | "resize";
export type TaskPointerStart = (task: CalendarProjectTask, pointer: ReactPointerEvent<HTMLElement>, mode: TaskPressMode) => void;
