#!/usr/bin/env bash
# Serves the publisher's folder (the house-ad version file, catalogue and ad videos) over HTTP on
# 127.0.0.1 with nginx, in the foreground until Ctrl-C. Then, in another terminal:
#   bash tools/play.sh --publisher http://127.0.0.1:8080
# Usage: tools/publisher-server.sh [DIR] [PORT] [CERT KEY]   (default: content/publisher, 8080)
# PUBLISHER_RATE (an nginx rate such as 2m, bytes a second per connection) throttles the answers, as a
# slow network would. With a certificate and its key (PEM files) it serves HTTPS instead; a client that trusts the CA that
# signed it is then started with --ca-file, e.g.
#   bash tools/play.sh --publisher https://127.0.0.1:8443 --ca-file ca.pem
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/content/publisher}"
port="${2:-8080}"
cert="${3:-}"
key="${4:-}"
bash "$root/tools/setup.sh"
if [ ! -f "$dir/controller/native_data.txt" ]; then
  echo "publisher-server: $dir has no controller/native_data.txt; build first (cmake --build --preset release)" >&2
  exit 2
fi
case "$port" in ''|*[!0-9]*) echo "publisher-server: PORT must be a number, not '$port'" >&2; exit 2;; esac
case "${PUBLISHER_RATE:-0}" in *[!0-9kKmM]*|'') echo "publisher-server: PUBLISHER_RATE must be like 2m or 500k, not '$PUBLISHER_RATE'" >&2; exit 2;; esac
dir="$(cd "$dir" && pwd)"
listen="127.0.0.1:$port"
scheme=http
tls=""
if [ -n "$cert" ] || [ -n "$key" ]; then
  for f in "$cert" "$key"; do
    if [ ! -r "$f" ] || [ ! -f "$f" ]; then
      echo "publisher-server: the certificate and its key must both be readable files, not '$f'" >&2
      exit 2
    fi
  done
  listen="$listen ssl"
  scheme=https
  tls="ssl_certificate $(cd "$(dirname "$cert")" && pwd)/$(basename "$cert");
    ssl_certificate_key $(cd "$(dirname "$key")" && pwd)/$(basename "$key");
    ssl_protocols TLSv1.2 TLSv1.3;"
fi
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
    listen $listen;
    $tls
    limit_rate ${PUBLISHER_RATE:-0};
    root $dir;
    autoindex off;
  }
}
CONF
echo "publisher-server: serving $dir on $scheme://127.0.0.1:$port (Ctrl-C ends)"
/usr/sbin/nginx -p "$work" -c "$work/nginx.conf" &
pid=$!
wait "$pid"
