import { render, screen } from "@testing-library/react";
import type { Lead } from "@/records/leads";
import { FIRST_SCREEN_LEADS, LEAD_PAGE_SIZE, PagedLeadList } from "./PagedLeadList";

const leadsUpTo = (count: number) => Array.from({ length: count }, (_, index) => ({ id: index + 1 }) as Lead);

/** The ids each render drew, one list per render of the list. */
function drawsOf(renderLead: ReturnType<typeof vi.fn>): number[][] {
  const draws: number[][] = [];
  for (const [lead] of renderLead.mock.calls as [Lead][]) {
    if (lead.id === 1 || draws.length === 0) draws.push([]);
    draws[draws.length - 1].push(lead.id);
  }
  return draws;
}

const ids = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, index) => from + index);

describe("a section's list of leads", () => {
  it.each([
    ["its leads are there when it opens", false, null, FIRST_SCREEN_LEADS],
    ["its leads arrive after it opened empty", true, null, FIRST_SCREEN_LEADS],
    ["the lead in the editor stands further down", false, 30, 30],
  ])("draws a screenful first and then the page, when %s", (_case, arriveLater, pinnedId, firstDrawn) => {
    const renderLead = vi.fn((lead: Lead) => <article key={lead.id} />);
    const list = (leads: Lead[]) => <PagedLeadList leads={leads} emptyText={null} pinnedId={pinnedId} renderLead={renderLead} />;
    const view = render(list(arriveLater ? [] : leadsUpTo(120)));
    if (arriveLater) view.rerender(list(leadsUpTo(120)));
    const draws = drawsOf(renderLead);
    expect(draws[0]).toEqual(ids(1, firstDrawn));
    expect(draws.at(-1)).toEqual(ids(1, LEAD_PAGE_SIZE));
    expect(screen.getAllByRole("article")).toHaveLength(LEAD_PAGE_SIZE);
  });
});
