// Devices that receive chat and reminder notifications by push (a browser's web
// push subscription or a phone's push token), registered per business by the
// browser and mobile roads; the desktop client polls and registers nothing.
// The web push key pair is made when the service starts: its private half never
// leaves the process.
import { generateKeyPairSync } from "node:crypto";
import { HttpError, noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { requireBusiness } from "./chatMembers.mjs";

export const CHAT_DEVICES = "chat-devices";
export const PUSH_PLATFORMS = ["web", "android", "ios"];
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

let pushPublicKey = null;

/** The web push application server key: the raw P-256 public point, base64url. */
function webPushPublicKey() {
  if (!pushPublicKey) {
    const { publicKey } = generateKeyPairSync("ec", { namedCurve: "prime256v1" });
    const jwk = publicKey.export({ format: "jwk" });
    pushPublicKey = Buffer.concat([Buffer.from([4]), Buffer.from(jwk.x, "base64url"), Buffer.from(jwk.y, "base64url")]).toString(
      "base64url",
    );
  }
  return pushPublicKey;
}

const deviceKey = (user, installationId) => `${user.id}:${installationId}`;

export const routes = [
  {
    method: "GET",
    path: "/chat/notifications/config",
    role: "employee",
    area: null,
    handler() {
      return { public_key: webPushPublicKey() };
    },
  },
  {
    method: "PUT",
    path: "/chat/notifications/device",
    role: "employee",
    area: null,
    query: { business_id: t.integer({ required: true, min: 1 }) },
    body: {
      installation_id: t.string({ required: true, pattern: UUID }),
      platform: t.enum(PUSH_PLATFORMS, { required: true }),
      address: t.string({ required: true, trim: true, min: 1, max: 4000 }),
    },
    handler({ store, customer, user, queryInput, input }) {
      // A business whose chat the user is not a member of answers as a missing one.
      const businessId = requireBusiness(store, customer, user, queryInput.business_id).id;
      const devices = store.collection(CHAT_DEVICES);
      const key = deviceKey(user, input.installation_id);
      const businessIds = new Set(devices.get(key)?.business_ids ?? []);
      businessIds.add(businessId);
      devices.set(key, {
        user_id: user.id,
        installation_id: input.installation_id,
        platform: input.platform,
        address: input.address,
        business_ids: [...businessIds],
      });
      return noContent();
    },
  },
  {
    method: "DELETE",
    path: "/chat/notifications/device/:installationId",
    role: "employee",
    area: null,
    handler({ store, user, params }) {
      if (!UUID.test(params.installationId)) throw new HttpError(404, "Device not found.");
      store.collection(CHAT_DEVICES).delete(deviceKey(user, params.installationId));
      return noContent();
    },
  },
];
