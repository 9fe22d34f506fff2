#!/bin/sh
# Regenerates data/create.sql (schema and country catalogue) from the pinned
# sources: installs the npm packages of package-lock.json, then runs the
# generator. Needs Node.js, npm and the Debian package iso-codes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if ! dpkg-query -W iso-codes >/dev/null 2>&1; then
  echo "the Debian package iso-codes is missing: apt-get install iso-codes" >&2
  exit 1
fi
cd "$here"
npm ci --no-audit --no-fund --loglevel=error
node generate.mjs "$here/../../data/create.sql"
