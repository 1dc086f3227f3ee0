#!/usr/bin/env bash
# Starts the local service stand-in on loopback (unless one already answers on
# the port), then the client against it. Without a display the client runs
# under Xvfb, where nothing is visible; closing the window ends both.
set -euo pipefail
exe="$1"; port="$2"

service_up() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if service_up; then
  echo "Using the local service already listening on 127.0.0.1:$port."
else
  node local-service/server.mjs --port "$port" &
  service=$!
  trap 'kill "$service" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    service_up && break
    if ! kill -0 "$service" 2>/dev/null; then
      echo "The local service could not start on port $port." >&2
      exit 1
    fi
    sleep 0.1
  done
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running VELMORA under Xvfb (the window is not visible; stop it with Ctrl+C)."
  xvfb-run -a -s "-screen 0 1600x1000x24" "$exe"
else
  "$exe"
fi
