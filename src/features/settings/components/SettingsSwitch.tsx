import type { ButtonHTMLAttributes } from "react";

type SettingsSwitchProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, "role" | "type"> & { checked: boolean };

/** An on/off switch of the settings page; its name comes from `aria-label` or `aria-labelledby`. */
export function SettingsSwitch({ checked, className = "", ...buttonProps }: SettingsSwitchProps) {
  return (
    <button
      {...buttonProps}
      type="button"
      role="switch"
      aria-checked={checked}
      className={`relative inline-flex h-7 w-12 shrink-0 items-center rounded-full border border-ink/60 bg-ink/10 aria-checked:border-pine aria-checked:bg-pine disabled:opacity-50 ${className}`.trim()}
    >
      <span
        className={`inline-block h-5 w-5 rounded-full bg-surface shadow transition ${checked ? "translate-x-6" : "translate-x-1"}`}
      />
    </button>
  );
}
