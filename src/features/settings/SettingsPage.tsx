// Account and workspace settings. For now: the page title, the appearance choice and
// the businesses anchor that other pages link to.
import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";
import { useCurrentUser } from "../../lib/currentUser";
import { useAppearance, type Appearance } from "../../lib/navigation/navigationLayout";

const CHOICES: ReadonlyArray<{ value: Appearance; label: string }> = [
  { value: "light", label: "Light" },
  { value: "dark", label: "Dark" },
];

export function SettingsPage() {
  const user = useCurrentUser();
  const { appearance, save } = useAppearance(user.data?.email);
  return (
    <>
      <FeaturePlaceholder title="Settings" />
      <section aria-labelledby="appearance-heading" className="px-4 pb-8 sm:px-6 lg:px-8">
        <h2 id="appearance-heading" className="text-lg font-semibold">
          Appearance
        </h2>
        <div className="mt-3 flex gap-2" role="group" aria-label="Appearance">
          {CHOICES.map((choice) => (
            <button
              key={choice.value}
              type="button"
              aria-pressed={appearance === choice.value}
              onClick={() => void save(choice.value).catch(() => undefined)}
              className="min-h-11 rounded-lg border border-ink/20 bg-surface px-4 text-sm font-semibold aria-pressed:bg-pine aria-pressed:text-icon-inverse"
            >
              {choice.label}
            </button>
          ))}
        </div>
      </section>
      <section id="businesses" aria-label="Businesses" className="px-4 pb-10 sm:px-6 lg:px-8" />
    </>
  );
}
