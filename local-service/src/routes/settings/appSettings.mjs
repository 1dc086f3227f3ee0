// The application's settings that pages read: where the web application is served
// (this stand-in serves it at its own address, already checked against DNS rebinding).
export const routes = [
  {
    method: "GET",
    path: "/settings/app",
    access: "user",
    handler: ({ req }) => ({ frontend_url: `http://${req.headers.host}` }),
  },
];
