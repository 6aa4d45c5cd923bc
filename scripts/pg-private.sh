#!/usr/bin/env bash
# Starts or stops a private PostgreSQL cluster for the tests, in a temporary
# folder, on a free local port, owned by the postgres user (PostgreSQL will not
# run as root).
#   start: prints the postgresql:// URL of the cluster's admin database
#   stop DIR: stops the cluster in DIR and removes it
set -euo pipefail
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/bash -c "$*"; else bash -c "$*"; fi
}
case "${1:-}" in
  start)
    dir=$(mktemp -d /tmp/dietary-pg.XXXXXX)
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
    as_postgres "$PGBIN/initdb -D $dir/data -A trust -U postgres -E UTF8 --locale=C.UTF-8" >/dev/null
    as_postgres "$PGBIN/pg_ctl -D $dir/data -l $dir/log -w -o '-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300' start" >/dev/null
    echo "$dir postgresql://postgres@127.0.0.1:$port/postgres"
    ;;
  stop)
    dir=$2
    as_postgres "$PGBIN/pg_ctl -D $dir/data -m immediate stop" >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start | stop DIR" >&2; exit 2 ;;
esac
