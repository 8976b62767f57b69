#!/usr/bin/env bash
# Serves the publisher's folder (the house-ad version file, catalogue and ad videos) over HTTP on
# 127.0.0.1 with nginx, in the foreground until Ctrl-C. Then, in another terminal:
#   bash tools/play.sh --publisher http://127.0.0.1:8080
# Usage: tools/publisher-server.sh [DIR] [PORT]   (default: content/publisher, 8080)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/content/publisher}"
port="${2:-8080}"
bash "$root/tools/setup.sh"
if [ ! -f "$dir/controller/native_data.txt" ]; then
  echo "publisher-server: $dir has no controller/native_data.txt; build first (cmake --build --preset release)" >&2
  exit 2
fi
case "$port" in ''|*[!0-9]*) echo "publisher-server: PORT must be a number, not '$port'" >&2; exit 2;; esac
dir="$(cd "$dir" && pwd)"
work="$(mktemp -d /tmp/dalgona-publisher.XXXXXX)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
cat > "$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log stderr warn;
daemon off;
events { worker_connections 64; }
http {
  access_log off;
  types { text/plain txt; video/mp4 mp4; video/webm webm; image/png png; image/jpeg jpg; }
  default_type application/octet-stream;
  client_body_temp_path $work/body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
  server {
    listen 127.0.0.1:$port;
    root $dir;
    autoindex off;
  }
}
CONF
echo "publisher-server: serving $dir on http://127.0.0.1:$port (Ctrl-C ends)"
/usr/sbin/nginx -p "$work" -c "$work/nginx.conf" &
pid=$!
wait "$pid"
