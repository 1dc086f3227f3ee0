/**
 * Deletes a contact optimistically: it leaves every cached contacts list at
 * once, and every list comes back as it was when the service refuses.
 */
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { deleteContact, type Contact } from "../api/contactsApi";
import { contactsKeys } from "../api/contactsQueries";

export const DELETE_FAILED_TEXT = "Contact could not be deleted.";

type RememberedLists = Array<[readonly unknown[], Contact[] | undefined]>;

export function deleteErrorText(error: unknown): string {
  return error instanceof Error ? error.message : DELETE_FAILED_TEXT;
}

export function useDeleteContact({ onSuccess }: { onSuccess?: () => void } = {}) {
  const queryClient = useQueryClient();
  return useMutation<void, unknown, number, { remembered: RememberedLists }>({
    mutationFn: (contactId) => deleteContact(contactId),
    onMutate: async (contactId) => {
      // An answer already under way must not bring the removed contact back.
      await queryClient.cancelQueries({ queryKey: contactsKeys.all });
      const remembered = queryClient.getQueriesData<Contact[]>({ queryKey: contactsKeys.all });
      queryClient.setQueriesData<Contact[]>({ queryKey: contactsKeys.all }, (list) =>
        list ? list.filter((contact) => contact.id !== contactId) : list,
      );
      return { remembered };
    },
    onError: (_error, _contactId, context) => {
      for (const [key, list] of context?.remembered ?? []) queryClient.setQueryData(key, list);
    },
    onSuccess: async () => {
      onSuccess?.();
      await queryClient.invalidateQueries({ queryKey: contactsKeys.all });
    },
  });
}
