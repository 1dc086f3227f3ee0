/// <reference types="vite/client" />

/** Service base URL chosen at build time (https host in release, loopback stand-in locally). */
declare const __VELMORA_API_BASE_URL__: string;

/** "true" lets the desktop build use a loopback API base URL; anything else does not. */
declare const __VELMORA_ALLOW_LOCAL_API__: string;

/** The service's public domain name, printed in the footer of customer documents. */
declare const __VELMORA_PUBLIC_DOMAIN__: string;
