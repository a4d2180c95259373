# shellcheck shell=bash
# The release number, from the one place it is set: the project() line of CMakeLists.txt.
#   source scripts/lib/version.sh; tavrik_version
tavrik_version() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  sed -n 's/^project(tavrik VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"
}
