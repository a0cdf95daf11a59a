#!/usr/bin/env bash
# Formats the C++ sources of engine/, game/, apps/, tests/ and bench/ with .clang-format, in
# place. With --check it changes nothing and fails, listing the files, when any would change.
# CLANG_FORMAT picks the binary (default: clang-format; the style is written for version 14).
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${CLANG_FORMAT:-clang-format}
command -v "$tool" >/dev/null || { echo "format.sh: $tool not found (scripts/install-deps.sh installs clang-format)" >&2; exit 2; }
version=$("$tool" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
[ "$version" = 14 ] || echo "format.sh: $tool is version $version; the style is written for 14, results may differ" >&2

mapfile -t files < <(git ls-files -- engine game apps tests bench | grep -E '\.(h|hpp|cpp|cc|inl)$')
if [ "${1:-}" = --check ]; then
  printf '%s\n' "${files[@]}" | xargs -P"$(nproc)" -n 50 "$tool" --style=file --dry-run -Werror 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u | {
      mapfile -t bad
      [ ${#bad[@]} -eq 0 ] && { echo "format.sh: ${#files[@]} files are formatted"; exit 0; }
      printf '%s\n' "${bad[@]}"
      echo "format.sh: ${#bad[@]} file(s) need formatting (run scripts/format.sh)"
      exit 1
    }
else
  printf '%s\n' "${files[@]}" | xargs -P"$(nproc)" -n 50 "$tool" --style=file -i
  echo "format.sh: formatted ${#files[@]} files"
fi
