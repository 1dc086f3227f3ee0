import { useLocation } from "react-router";

/** Shows where the router is (path, query and fragment) for tests to read as "where". */
export function Where() {
  const location = useLocation();
  return <p data-testid="where">{`${location.pathname}${location.search}${location.hash}`}</p>;
}
