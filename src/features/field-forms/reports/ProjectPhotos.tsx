import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { secondaryButtonClass } from "@/components/form";
import { PHOTO_PAGE_SIZE, projectPhotosQueryOptions } from "../api/fieldFormsApi";
import { ProjectPhotoCard } from "./ProjectPhotoCard";

export interface ProjectPhotosProps {
  projectId: number;
  reportId?: number | null;
  /** The zone the photos' times are shown in (the report's, the business's); without one, the device's. */
  timeZone?: string;
}

/** The photo gallery of a project, or of one report, 50 photos a page, newest first. */
export function ProjectPhotos({ projectId, reportId, timeZone }: ProjectPhotosProps) {
  const report = reportId ?? undefined;
  const [offset, setOffset] = useState(0);
  const photos = useQuery(projectPhotosQueryOptions(projectId, report, offset));
  const heading = report === undefined ? "Project Photos" : "Report Photos";
  const list = photos.data ?? [];
  return (
    <section aria-label={heading} className="space-y-3">
      <h3 className="text-base font-semibold text-ink">{heading}</h3>
      {photos.isPending ? (
        <p className="text-sm text-graphite">Loading photos…</p>
      ) : photos.isError ? (
        <p role="alert" className="text-sm">
          Unable to load project photos.
        </p>
      ) : list.length === 0 ? (
        <p className="text-sm text-graphite">
          {report === undefined ? "No photos on this project yet." : "No photos on this report yet."}
        </p>
      ) : (
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {list.map((photo) => (
            <ProjectPhotoCard key={photo.id} photo={photo} timeZone={timeZone} />
          ))}
        </div>
      )}
      {offset > 0 || list.length === PHOTO_PAGE_SIZE ? (
        <div className="flex gap-2">
          {offset > 0 ? (
            <button
              type="button"
              className={secondaryButtonClass}
              onClick={() => setOffset(Math.max(0, offset - PHOTO_PAGE_SIZE))}
            >
              Newer Photos
            </button>
          ) : null}
          {list.length === PHOTO_PAGE_SIZE ? (
            <button type="button" className={secondaryButtonClass} onClick={() => setOffset(offset + PHOTO_PAGE_SIZE)}>
              Older Photos
            </button>
          ) : null}
        </div>
      ) : null}
    </section>
  );
}
