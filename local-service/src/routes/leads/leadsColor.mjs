// Each member's colour of lead follow-ups and appointments in the calendar.
import { LEADS_COLORS } from "../../store/seed/leads.mjs";
import { t } from "../../validation.mjs";
import { leadsColorOf } from "../../shared/leadFollowUps.mjs";

const COLOR = {
  color: t.string({
    required: true,
    trim: true,
    pattern: /^#[0-9a-fA-F]{6}$/,
    message: "Color must be # followed by six hex digits",
  }),
};

export const routes = [
  {
    method: "GET",
    path: "/settings/leads-color",
    role: "employee",
    area: null,
    handler: ({ store, user }) => ({ color: leadsColorOf(store, user) }),
  },
  {
    method: "PUT",
    path: "/settings/leads-color",
    role: "employee",
    area: null,
    body: COLOR,
    handler({ store, customer, user, input }) {
      const color = input.color.toLowerCase();
      const table = store.table(LEADS_COLORS);
      const stored = table.where((entry) => entry.user_id === user.id)[0];
      if (stored) stored.color = color;
      else table.insert({ customer_id: customer.id, user_id: user.id, color });
      return { color };
    },
  },
];
