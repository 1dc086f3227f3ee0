/// <reference types="vite/client" />

/** Service base URL chosen at build time (https host in release, loopback stand-in locally). */
declare const __VELMORA_API_BASE_URL__: string;
