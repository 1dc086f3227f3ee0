// The application's data router (browser history, no base path), created at module load.
import { createBrowserRouter } from "react-router";
import { appRoutes } from "./routes";

export const router = createBrowserRouter(appRoutes);
