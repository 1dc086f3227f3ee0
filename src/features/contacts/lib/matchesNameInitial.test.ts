// @vitest-environment node
import { matchesNameInitial } from "./matchesNameInitial";

const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ".split("");
const lettersOf = (name: string) => LETTERS.filter((letter) => matchesNameInitial(name, letter)).join("");

describe("matchesNameInitial", () => {
  it.each([
    ["Smith, John", "JS"],
    ["John Smith Jr.", "JS"],
    ["John Smith III", "JS"],
    ["Ana María Sr", "AM"],
    ["Smith Jr", "JS"],
    ["de la Cruz, Juan", "DJ"],
    ["Cher", "C"],
    ["Émile Zola", "EZ"],
    ["Ñúñez Óscar", "NO"],
    ["123 Plumbing", "P"],
    ["(Bob) Smith", "BS"],
    ["  mary   o'neil  ", "MO"],
    ["van der Berg", "BV"],
    ["Øster Łukasz", ""],
    ["Øster Lund", "L"],
    ["   ", ""],
    ["", ""],
    ["Smith,", "S"],
    [", John", "J"],
    ["Doe, Jane Ann, Esq.", "DJ"],
    ["Doe,Jane", "DJ"],
    ["Jones, 2nd Avenue Crew", "JN"],
    ["Ⅳ Roman IV", "R"],
    ["straße Weg", "SW"],
  ])("%j is listed under %j", (name, expected) => {
    expect(lettersOf(name)).toBe(expected);
  });

  it("matches every name, blanks included, when no letter is chosen", () => {
    for (const name of ["Cher", "   ", "", "123"]) expect(matchesNameInitial(name, null)).toBe(true);
  });
});
