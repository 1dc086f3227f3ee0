// A small method + path router with ":param" segments.
import { readJsonBody } from "./http.mjs";

export class Router {
  constructor(prefix) {
    this.prefix = prefix;
    this.routes = [];
  }

  add(method, pattern, handler) {
    const names = [];
    const source = pattern
      .split("/")
      .map((part) => {
        if (part.startsWith(":")) {
          names.push(part.slice(1));
          return "([^/]+)";
        }
        return part.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
      })
      .join("/");
    this.routes.push({ method, regex: new RegExp(`^${this.prefix}${source}/?$`), names, handler });
    return this;
  }

  async handle(req, res, url) {
    for (const route of this.routes) {
      if (route.method !== req.method) continue;
      const match = route.regex.exec(url.pathname);
      if (!match) continue;
      const params = Object.fromEntries(route.names.map((name, i) => [name, decodeURIComponent(match[i + 1])]));
      const body = ["POST", "PUT", "PATCH", "DELETE"].includes(req.method) ? await readJsonBody(req) : undefined;
      await route.handler({ req, res, url, params, body, query: url.searchParams });
      return true;
    }
    return false;
  }
}
