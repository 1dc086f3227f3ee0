#!/usr/bin/env bash
# Starts the local service stand-in on loopback, then the client against it.
# Without a display the client runs under Xvfb (nothing will be visible).
set -euo pipefail
exe="$1"; port="$2"
node local-service/server.mjs --port "$port" &
service=$!
trap 'kill $service 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -fsS "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break
  sleep 0.1
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running VELMORA under Xvfb."
  xvfb-run -a -s "-screen 0 1600x1000x24" "$exe"
else
  "$exe"
fi
