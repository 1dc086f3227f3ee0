/** The maintenance notice. Placeholder until the maintenance status polling lands: shows nothing. */
export function MaintenanceWarning(): null {
  return null;
}

export default MaintenanceWarning;
