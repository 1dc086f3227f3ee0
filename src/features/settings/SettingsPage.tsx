// The settings page: the user's own settings, the businesses, the owner's account tools,
// the review form, version and support, each section shown to those who may use it.
import { useEffect, useState } from "react";
import { useLocation } from "react-router";
import {
  Archive,
  Building2,
  Download,
  HardHat,
  Info,
  KeyRound,
  LifeBuoy,
  ListOrdered,
  Moon,
  Star,
  UserRound,
  UserX,
} from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import { useCurrentUser } from "@/lib/currentUser";
import { useResourceWrite } from "@/records/resourceWrite";
import { PersonalWorkspaceCard } from "./businesses/PersonalWorkspaceCard";
import { SettingsSection } from "./components/SettingsSection";
import { ProfileSettings } from "./account/ProfileSettings";
import { AppearanceSettings } from "./account/AppearanceSettings";
import { PasswordSettings } from "./account/PasswordSettings";
import { NavigationSettings } from "./navigation/NavigationSettings";
import { ReviewForm } from "./review/ReviewForm";
import { VersionSettings } from "./version/VersionSettings";
import { SupportSettings } from "./support/SupportSettings";
import { AccountDeletionSettings } from "./deletion/AccountDeletionSettings";
import { BusinessManager } from "./businesses/BusinessManager";
import { ActiveWorkspaceIndicator } from "./businesses/ActiveWorkspaceIndicator";
import { DeletedBusinesses } from "./businesses/DeletedBusinesses";
import { ClassCodeSettings } from "./classCodes/ClassCodeSettings";
import { DataExportSettings } from "./export/DataExportSettings";
import { profileWrites } from "./api/profileWrites";
import { REVIEW_ANCHOR_HASH, SETTINGS_ANCHORS, sectionAccess } from "./lib/settingsSections";

const anchorClass = "scroll-mt-24";

/**
 * Brings the block named by the address into view, on every navigation to it: the router does not
 * scroll to hashes.
 */
function useScrollToAnchor(hash: string, navigation: string, ready: boolean) {
  useEffect(() => {
    const id = decodeURIComponent(hash.replace(/^#/, ""));
    if (!(SETTINGS_ANCHORS as readonly string[]).includes(id)) return;
    const block = document.getElementById(id);
    if (block && typeof block.scrollIntoView === "function") block.scrollIntoView({ block: "start" });
  }, [hash, navigation, ready]);
}

export function SettingsPage() {
  const location = useLocation();
  const user = useCurrentUser();
  const access = sectionAccess(user.data);
  // Open at first drawing for its hash; a later navigation to that hash opens it again, and no
  // navigation folds it.
  const [reviewOpen] = useState(() => window.location.hash === REVIEW_ANCHOR_HASH);
  const reviewRequest = location.hash === REVIEW_ANCHOR_HASH ? location.key : null;
  useScrollToAnchor(location.hash, location.key, user.isSuccess);

  const profile = useResourceWrite(profileWrites.save);

  return (
    <PageFrame title="Velmora Settings">
      <div className="space-y-6">
        <div className="grid gap-6 lg:grid-cols-[minmax(0,3fr)_minmax(0,2fr)] lg:items-start">
          <div id="account" className={`${anchorClass} space-y-6`}>
            <SettingsSection icon={UserRound} title="Account">
              <ProfileSettings
                user={user.data}
                isSaving={profile.isPending}
                onSave={(changes) => void profile.run(changes)}
                error={profile.error ?? undefined}
              />
            </SettingsSection>
            <SettingsSection icon={Moon} title="Appearance">
              <AppearanceSettings account={user.data?.email} />
            </SettingsSection>
          </div>
          <SettingsSection icon={Info} title="Version">
            <VersionSettings />
          </SettingsSection>
        </div>
        <SettingsSection icon={LifeBuoy} title="Support">
          <SupportSettings />
        </SettingsSection>
        <div id="businesses" className={anchorClass}>
          <SettingsSection icon={Building2} title="Businesses" actions={access.admin ? <ActiveWorkspaceIndicator /> : undefined}>
            <div className="space-y-4">
              <PersonalWorkspaceCard />
              {access.admin ? (
                <BusinessManager />
              ) : (
                <p className="text-sm text-graphite">Business access is managed by your Owner or Administrator.</p>
              )}
            </div>
          </SettingsSection>
        </div>
        {access.owner ? (
          <ClassCodeSettings
            renderSection={(content, status) => (
              <SettingsSection
                icon={HardHat}
                collapsible
                status={status}
                title={
                  <>
                    Workers’ Comp <br className="sm:hidden" />
                    Class Codes
                  </>
                }
              >
                {content}
              </SettingsSection>
            )}
          />
        ) : null}
        <SettingsSection icon={KeyRound} title="Password" collapsible>
          <PasswordSettings />
        </SettingsSection>
        <SettingsSection icon={ListOrdered} title="Navigation" collapsible>
          <NavigationSettings />
        </SettingsSection>
        {access.owner ? (
          <SettingsSection icon={Download} title="Export Your Data" collapsible>
            <DataExportSettings />
          </SettingsSection>
        ) : null}
        <div id="leave-a-review" className={anchorClass}>
          <SettingsSection icon={Star} title="Leave a Review" collapsible defaultOpen={reviewOpen} openRequest={reviewRequest}>
            <ReviewForm name={user.data?.full_name ?? ""} />
          </SettingsSection>
        </div>
        {access.admin ? (
          <SettingsSection icon={Archive} title="Deleted Businesses" collapsible>
            <DeletedBusinesses />
          </SettingsSection>
        ) : null}
        {access.owner ? (
          <SettingsSection icon={UserX} title="Delete Account" collapsible>
            <AccountDeletionSettings />
          </SettingsSection>
        ) : null}
      </div>
    </PageFrame>
  );
}
