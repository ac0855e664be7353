#!/usr/bin/env bash
# Every picture the user guide shows is one the build made, and is a real PNG.
# usage: guide-pictures-complete.sh GUIDE.md PICTURES_DIR
set -uo pipefail
guide="$1"; pictures="$2"
failures=0 count=0
while read -r name; do
  count=$((count + 1))
  file="$pictures/$name"
  if [ ! -s "$file" ] || [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "FAIL the guide shows $name, which the build did not make"; failures=$((failures + 1))
  fi
done < <(grep -o '](pictures/[^)]*\.png)' "$guide" | sed 's/^](pictures\///; s/)$//' | sort -u)
[ "$count" -gt 0 ] || { echo "FAIL the guide shows no pictures"; exit 1; }
echo "$count pictures checked"
[ "$failures" -eq 0 ]
