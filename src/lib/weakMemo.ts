/**
 * A function of lists remembered by the identity of its arguments, across the
 * page's visits. The query cache hands a page the very objects it held before
 * while its answers are unchanged (see unchangedAnswers), so what a page
 * derives from them (filtered lists, groups, indexes over every record) need
 * not be derived again each time the page is shown: at a large business that
 * cost hundreds of ms on every visit.
 *
 * Argument objects are held weakly: nothing here keeps a list alive that the
 * cache and the page let go of. A result lives as long as its object arguments
 * do, whether or not a page still holds it: held only weakly itself, a large
 * business's derived lists were collected between two visits (the page's own
 * reference goes with the page) and derived again on each. A result is shared
 * by every caller with the same arguments, so callers treat it as read-only.
 * Its first argument is the list: results of primitive arguments alone would
 * be kept for good.
 */
type Argument = object | string | number | boolean | null | undefined;

class ArgumentNode {
  private readonly byObject = new WeakMap<object, ArgumentNode>();
  private readonly byValue = new Map<Argument, ArgumentNode>();
  // Reached only through the weak entries of the object arguments: kept while they are.
  result: object | undefined;

  next(argument: Argument): ArgumentNode {
    const weak = typeof argument === "object" && argument !== null;
    let node = weak ? this.byObject.get(argument) : this.byValue.get(argument);
    if (!node) {
      node = new ArgumentNode();
      if (weak) this.byObject.set(argument, node);
      else this.byValue.set(argument, node);
    }
    return node;
  }
}

export function weakMemo<Args extends Argument[], Result extends object>(
  derive: (...args: Args) => Result,
): (...args: Args) => Result {
  const root = new ArgumentNode();
  return (...args: Args) => {
    const node = args.reduce<ArgumentNode>((at, argument) => at.next(argument), root);
    if (node.result !== undefined) return node.result as Result;
    const result = derive(...args);
    node.result = result;
    return result;
  };
}
