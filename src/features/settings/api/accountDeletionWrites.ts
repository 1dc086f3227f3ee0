/** Filing the account's deletion request; the request read follows it. */
import { writeOptions } from "@/records/resourceWrite";
import { accountDeletionKeys, requestAccountDeletion } from "./accountDeletionApi";

export const accountDeletionWrites = {
  request: writeOptions({
    write: () => requestAccountDeletion(),
    failureText: "Deletion request could not be submitted.",
    refreshes: [accountDeletionKeys.request],
  }),
};
