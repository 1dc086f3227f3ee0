/** A project's photo gallery, shown on the projects page (the module lives with the report editor). */
export { ProjectPhotos, type ProjectPhotosProps } from "./reports/ProjectPhotos";
