// The fixed sample project: two versions of the same four tasks, before and
// after one change of plan. Nothing is computed; the rows are the schedule.

export interface SampleTaskRow {
  task: string;
  hours: string;
  start: string;
  finish: string;
}

export interface SampleOverviewValues {
  activeProjects: string;
  tasksComplete: string;
  plannedLabor: string;
  estimatedFinish: string;
}

export interface SampleVersion {
  rows: readonly SampleTaskRow[];
  overview: SampleOverviewValues;
}

export const SAMPLE_PROJECT_NAME = "Client Website Launch";

export const SAMPLE_BASE: SampleVersion = {
  rows: [
    { task: "Kickoff and requirements", hours: "3h", start: "Mon, Sep 7", finish: "Mon, Sep 7" },
    { task: "Complete the core work", hours: "12h", start: "Tue, Sep 8", finish: "Wed, Sep 9" },
    { task: "Client review", hours: "3h", start: "Thu, Sep 10", finish: "Thu, Sep 10" },
    { task: "Handoff and launch", hours: "2h", start: "Fri, Sep 11", finish: "Fri, Sep 11" },
  ],
  overview: { activeProjects: "1", tasksComplete: "2 of 4", plannedLabor: "20 hours", estimatedFinish: "Sep 11" },
};

export const SAMPLE_CHANGED: SampleVersion = {
  rows: [
    { task: "Kickoff and requirements", hours: "3h", start: "Mon, Sep 7", finish: "Mon, Sep 7" },
    { task: "Complete the core work", hours: "20h", start: "Tue, Sep 8", finish: "Thu, Sep 10" },
    { task: "Client review", hours: "3h", start: "Fri, Sep 11", finish: "Fri, Sep 11" },
    { task: "Handoff and launch", hours: "2h", start: "Mon, Sep 14", finish: "Mon, Sep 14" },
  ],
  overview: { activeProjects: "1", tasksComplete: "2 of 4", plannedLabor: "28 hours", estimatedFinish: "Sep 14" },
};
