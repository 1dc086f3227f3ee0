// The grant rule the service enforces, the same one the interface shows.
export function hasAreaAccess(user, area) {
  if (!user) return false;
  if (area === "feedback") return true;
  if (user.is_owner === true) return true;
  if (Array.isArray(user.permissions)) return user.permissions.includes(area);
  if (user.role === "admin") return true;
  return area === "projects" || area === "timekeeping";
}
