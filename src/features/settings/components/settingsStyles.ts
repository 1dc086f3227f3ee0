import { primaryButtonClass } from "@/components/form";

/** The main button of a settings form; in the dark appearance a border gives the dark button its shape on the dark card. */
export const settingsPrimaryButtonClass = `${primaryButtonClass} border border-transparent disabled:opacity-50 dark:border-ink/40`;
