// In-memory stand-in of the hosted VELMORA REST API, loopback only.
// Usage: node local-service/server.mjs [--port 8787]
import { createServiceServer } from "./src/app.mjs";

const portFlag = process.argv.indexOf("--port");
const port = portFlag >= 0 ? Number(process.argv[portFlag + 1]) : Number(process.env.PORT ?? 8787);

const server = createServiceServer();
server.listen(port, "127.0.0.1", () => {
  const { port: bound } = server.address();
  console.log(`VELMORA local service on http://127.0.0.1:${bound}/api/v1`);
});

for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => server.close(() => process.exit(0)));
