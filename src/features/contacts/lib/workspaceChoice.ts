/**
 * The workspace buttons of a contact form: the personal workspace, or any set
 * of the user's businesses. The personal workspace is kept as the id of the
 * business the service marks personal, or as no id at all.
 */
interface ChoosableBusiness {
  id: number;
  is_personal: boolean;
}

function personalBusinessId(businesses: readonly ChoosableBusiness[]): number | null {
  return businesses.find((business) => business.is_personal)?.id ?? null;
}

/** The ids that choose the personal workspace. */
export function choosePersonalWorkspace(businesses: readonly ChoosableBusiness[]): number[] {
  const personalId = personalBusinessId(businesses);
  return personalId === null ? [] : [personalId];
}

/** Toggles one business; the personal workspace is left first, and no business left means personal again. */
export function toggleBusiness(
  selected: readonly number[],
  businessId: number,
  businesses: readonly ChoosableBusiness[],
): number[] {
  const personalId = personalBusinessId(businesses);
  const others = selected.filter((id) => id !== personalId);
  return others.includes(businessId) ? others.filter((id) => id !== businessId) : [...others, businessId];
}

export function isPersonalWorkspaceChosen(selected: readonly number[], businesses: readonly ChoosableBusiness[]): boolean {
  const personalId = personalBusinessId(businesses);
  return selected.length === 0 || (personalId !== null && selected.includes(personalId));
}
