/**
 * Instants and the wall clocks of time zones. A zone is an IANA name; without
 * one the device's own zone is meant, read through the platform's local-time
 * methods so that it follows the device when the device changes zone.
 *
 * One daylight-saving rule turns a wall-clock date and time into an instant
 * (the "compatible" rule, which the platform's own Date constructor follows):
 * - a time inside a spring-forward gap never shows on the clocks; it moves
 *   forward by the length of the gap (02:30 on the day Denver skips from 02:00
 *   to 03:00 is 03:30 MDT);
 * - a time in an autumn overlap shows twice; the earlier instant is taken
 *   (01:30 on the day Denver repeats 01:00–02:00 is 01:30 MDT, not MST).
 * Code that must refuse a time in a gap turns the instant back into a wall
 * clock and compares.
 */
import { dateFormatter } from "../dateFormatter";
import { parseIsoDate } from "./calendarDays";

export interface WallClock {
  /** YYYY-MM-DD. */
  date: string;
  /** HH:MM:SS. */
  time: string;
}

const CLOCK = /^(\d{2}):(\d{2})(?::(\d{2}))?$/;
const DAY_MS = 86_400_000;
const pad = (value: number, width = 2) => String(value).padStart(width, "0");

type Fields = [year: number, month: number, day: number, hour: number, minute: number, second: number];

function zoneFields(instant: Date, zone: string): Fields {
  const parts = dateFormatter("en-US", {
    timeZone: zone,
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
    hourCycle: "h23",
  }).formatToParts(instant);
  const fields = (["year", "month", "day", "hour", "minute", "second"] as const).map((type) =>
    Number(parts.find((part) => part.type === type)?.value ?? Number.NaN),
  );
  if (fields.some(Number.isNaN)) throw new Error("Could not resolve the current calendar date.");
  return fields as Fields;
}

function deviceFields(instant: Date): Fields {
  return [
    instant.getFullYear(),
    instant.getMonth() + 1,
    instant.getDate(),
    instant.getHours(),
    instant.getMinutes(),
    instant.getSeconds(),
  ];
}

/** The wall-clock date and time of an instant in the zone (the device's without one). */
export function wallClockOf(instant: Date, zone?: string): WallClock {
  if (Number.isNaN(instant.getTime())) throw new RangeError("Invalid time value");
  const [year, month, day, hour, minute, second] = zone === undefined ? deviceFields(instant) : zoneFields(instant, zone);
  return { date: `${pad(year, 4)}-${pad(month)}-${pad(day)}`, time: `${pad(hour)}:${pad(minute)}:${pad(second)}` };
}

/** The calendar date of an instant in the zone (the device's without one). */
export function dateInZone(instant: Date, zone?: string): string {
  return wallClockOf(instant, zone).date;
}

/** The wall clock of the fields read as if they were UTC, in milliseconds. */
function fieldsAsUtc([year, month, day, hour, minute, second]: Fields): number {
  const moment = new Date(0);
  moment.setUTCFullYear(year, month - 1, day);
  moment.setUTCHours(hour, minute, second, 0);
  return moment.getTime();
}

/** How far the zone's clocks run ahead of UTC at an instant, in milliseconds. */
function offsetAt(time: number, zone: string): number {
  const whole = Math.floor(time / 1000) * 1000;
  return fieldsAsUtc(zoneFields(new Date(whole), zone)) - whole;
}

/**
 * The instant a zone's clocks show the date and time ("HH:MM" or "HH:MM:SS"),
 * by the daylight-saving rule above; the device's zone without one. An invalid
 * date or time gives an invalid Date, as the platform's constructor does.
 */
export function instantOfWallClock(date: string, time: string, zone?: string): Date {
  const day = parseIsoDate(date);
  const clock = CLOCK.exec(time);
  const [hour, minute, second] = clock ? clock.slice(1).map((value) => Number(value ?? 0)) : [];
  if (!day || !clock || hour > 23 || minute > 59 || second > 59) return new Date(Number.NaN);
  if (zone === undefined) {
    const local = new Date(2000, 0, 1);
    local.setFullYear(day.year, day.month - 1, day.day);
    local.setHours(hour, minute, second, 0);
    return local;
  }
  const wall = fieldsAsUtc([day.year, day.month, day.day, hour, minute, second]);
  // Zones change their offset at most once within a day either side of the wall time.
  const before = offsetAt(wall - DAY_MS, zone);
  const after = offsetAt(wall + DAY_MS, zone);
  const shows = (offset: number) => offsetAt(wall - offset, zone) === offset;
  if (shows(before)) return new Date(shows(after) ? Math.min(wall - before, wall - after) : wall - before);
  if (shows(after)) return new Date(wall - after);
  // In the gap: read with the offset from before the change, which lands past the gap by its length.
  return new Date(wall - before);
}
