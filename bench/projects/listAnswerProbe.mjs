// In the page: `window.__listAnsweredAt`, when the last project, item or section
// list answer arrived (its body read). Installed as an init script.
export const LIST_ANSWER_PROBE = () => {
  const originalFetch = window.fetch.bind(window);
  window.__listAnsweredAt = 0;
  window.fetch = async (input, init) => {
    const response = await originalFetch(input, init);
    if (/\/field-notes(\/projects|\/sections)?(\?|$)/.test(String(input))) {
      await response.clone().arrayBuffer();
      window.__listAnsweredAt = Math.max(window.__listAnsweredAt, performance.now());
    }
    return response;
  };
};
