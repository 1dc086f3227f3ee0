// Text as searches compare it.

/** Lower case without accents, so "ÉMILE" finds "emile". */
export function foldText(text) {
  return String(text ?? "")
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .toLowerCase();
}
