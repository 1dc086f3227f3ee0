import { act, render } from "@testing-library/react";
import { useState } from "react";
import { flushSync } from "react-dom";
import { createBrowserRouter, RouterProvider } from "react-router";
import type { Lead } from "@/records/leads";
import { useLeadAddress } from "./useLeadAddress";

const ADDRESS = "/app/leads?leadId=7&edit=1";
const LEADS = [{ id: 7 } as Lead];

/** Follows `target` from outside the router, as the desktop shell does: a history entry, then `popstate`. */
function followFromOutside(target: string) {
  window.history.pushState(null, "", target);
  window.dispatchEvent(new PopStateEvent("popstate"));
}

describe("the lead of the address", () => {
  afterEach(() => window.history.replaceState(null, "", "/"));

  it("opens again when the address it just dropped `edit` from is followed again before that was drawn", async () => {
    // Loaded from outside, the first address has the same key as one pushed from outside later.
    window.history.replaceState(null, "", ADDRESS);
    const opened: number[] = [];
    let listLoaded: (leads: Lead[]) => void = () => undefined;
    function Page() {
      const [leads, setLeads] = useState<Lead[]>();
      listLoaded = setLeads;
      useLeadAddress(leads, (lead) => opened.push(lead.id));
      return null;
    }
    const router = createBrowserRouter([{ path: "/app/leads", element: <Page /> }]);
    // As the application's provider from "react-router/dom" does.
    render(<RouterProvider router={router} flushSync={(update) => void flushSync(update)} />);
    // The same link arrives again right after the page replaced the address, before that was drawn (on a busy
    // machine a replacement drawn in a transition can wait that long).
    let followed = false;
    const stopFollowing = router.subscribe((state) => {
      if (followed || state.location.search !== "?leadId=7") return;
      followed = true;
      followFromOutside(ADDRESS);
    });
    await act(async () => listLoaded(LEADS));
    await act(async () => {});
    stopFollowing();
    router.dispose();

    expect(followed).toBe(true);
    expect(opened).toEqual([7, 7]);
    expect(window.location.search).toBe("?leadId=7");
  });
});
