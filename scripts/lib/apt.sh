# shellcheck shell=bash
# Every package installation of the scripts goes through here. On a shared machine another
# installation may hold the package lock: this waits for it (TAVRIK_APT_LOCK_TIMEOUT seconds,
# default 900), never removes an installed package (--no-remove), prints the plan (packages
# and disk) before it installs, and when apt-get fails says whether the lock, the network or a
# conflict with installed packages was the cause.
#   source scripts/lib/apt.sh; apt_install PACKAGE...
# TAVRIK_APT_UPDATE=0 leaves out apt-get update (lists fresh enough, or a test); TAVRIK_APT_GET
# replaces apt-get (the tests give a stand-in).

apt_lock_timeout=${TAVRIK_APT_LOCK_TIMEOUT:-900}
apt_get=${TAVRIK_APT_GET:-apt-get}
apt_sudo=()
[ "$(id -u)" = 0 ] || apt_sudo=(sudo)

# The cause of a failure from apt-get's messages: lock, network, conflict, unknown-package or other.
apt_cause() {
  local log=$1
  if grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$log"; then
    echo lock
  elif grep -qE 'Temporary failure resolving|Could not resolve|Failed to fetch|Unable to fetch|Could not connect|Connection (timed out|refused)|Network is unreachable|Some index files failed to download' "$log"; then
    echo network
  elif grep -qE 'Unmet dependencies|held broken packages|remove is disabled|Conflicts:|Breaks:' "$log"; then
    echo conflict
  elif grep -qE 'Unable to locate package|has no installation candidate' "$log"; then
    echo unknown-package
  else
    echo other
  fi
}

# One plain sentence per cause, to standard error, after apt-get's own lines.
apt_explain() {
  local what=$1 log=$2 holder
  case $(apt_cause "$log") in
    lock)
      holder=$(apt_lock_holder)
      [ -n "$holder" ] || holder=$(grep -oE 'held by process [0-9]+( \([^)]*\))?' "$log" | tail -1)
      echo "$what: the package lock was still held after ${apt_lock_timeout} s${holder:+ ($holder)}: another installation is running; run again when it ends (TAVRIK_APT_LOCK_TIMEOUT sets the wait)" >&2 ;;
    network)
      echo "$what: the package servers could not be reached (no network, or a mirror or proxy problem); nothing was installed" >&2 ;;
    conflict)
      echo "$what: these packages conflict with packages installed here, and the scripts never remove one; nothing was installed" >&2
      if dpkg -s g++-multilib >/dev/null 2>&1 || dpkg -s gcc-multilib >/dev/null 2>&1; then
        echo "$what: g++-multilib and gcc-multilib cannot stay beside the ARM cross compilers; g++-12-multilib builds the i386 programs as well and can (apt-get install g++-12-multilib, then remove g++-multilib gcc-multilib yourself if you wish)" >&2
      fi ;;
    unknown-package)
      echo "$what: a package is not in the package lists (an i386 one needs dpkg --add-architecture i386 and apt-get update)" >&2 ;;
    *)
      echo "$what: apt-get failed; its messages are above" >&2 ;;
  esac
}

# apt-get with the lock waited for; stderr is shown and kept in the file $1 for apt_explain.
apt_run() {
  local log=$1
  shift
  # Through env: sudo would drop a variable set in front of it.
  { "${apt_sudo[@]}" env DEBIAN_FRONTEND=noninteractive "$apt_get" -o DPkg::Lock::Timeout="$apt_lock_timeout" "$@" \
      2>&1 1>&3 3>&- | tee "$log" >&2 3>&-; } 3>&1
  return "${PIPESTATUS[0]}"
}

# The process that holds one of the package locks now, as "process PID (NAME)", from /proc/locks.
apt_lock_holder() {
  local lock inode pid
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
    inode=$(stat -c %i "$lock" 2>/dev/null) || continue
    pid=$(awk -v inode="$inode" '{split($6, id, ":"); if (id[3] == inode) {print $5; exit}}' /proc/locks 2>/dev/null)
    if [ -n "$pid" ]; then
      echo "process $pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo '?')) holds $lock"
      return 0
    fi
  done
  return 0  # nobody now: the holder may have ended since
}

# apt-get update takes the lists' lock, which DPkg::Lock::Timeout does not cover: try again
# until the same wait has passed.
apt_update() {
  local log deadline=$((SECONDS + apt_lock_timeout)) said=0
  log=$(mktemp)
  while ! apt_run "$log" update -q >/dev/null; do
    if [ "$(apt_cause "$log")" != lock ] || [ $SECONDS -ge $deadline ]; then
      apt_explain "apt-get update" "$log"
      rm -f "$log"
      return 1
    fi
    [ $said = 1 ] || echo "apt-get update: waiting for the package lists' lock, held by another installation" >&2
    said=1
    sleep 2
  done
  rm -f "$log"
}

# What an install would do, from a simulation (which needs no lock): the packages, how many
# are upgrades, the download and the disk it takes. Fails as the install would on a conflict.
apt_plan() {
  local log out lines new=0 upgrades=0 versions=() sizes old
  log=$(mktemp)
  if ! out=$("$apt_get" -s --no-remove install "$@" 2>"$log"); then
    # The installed packages apt-get would have taken away.
    sed -n '/will be REMOVED/,/^[^ ]/{/^ /p}' <<<"$out" | sed 's/^ */  would remove: /' >&2
    cat "$log" >&2
    apt_explain "apt-get install" "$log"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  lines=$(grep '^Inst ' <<<"$out" || true)
  [ -n "$lines" ] || return 0
  # Inst NAME [OLD] (NEW SOURCE [ARCH])
  while read -r _ name rest; do
    if [[ $rest == \[* ]]; then upgrades=$((upgrades + 1)); else new=$((new + 1)); fi
    rest=${rest#\[*\] }
    rest=${rest#(}
    versions+=("$name=${rest%% *}")
  done <<<"$lines"
  # Sizes of the versions to come, less what the upgraded packages take now (KiB).
  sizes=$(apt-cache show --no-all-versions "${versions[@]}" 2>/dev/null |
          awk '/^Installed-Size:/ {disk += $2} /^Size:/ {down += $2} END {printf "%.1f %d", down / 1048576, disk}') || true
  old=$(dpkg-query -W -f='${Installed-Size}\n' "${versions[@]%%=*}" 2>/dev/null | awk '{n += $1} END {printf "%d", n}') || true
  echo "apt-get will install $((new + upgrades)) packages ($new new, $upgrades upgraded): download ${sizes% *} MB, $(awk -v k="$((${sizes#* } - ${old:-0}))" 'BEGIN {printf "%.1f", k / 1024}') MB more disk"
  echo "$lines" | awk '{print $2}' | xargs | fold -s -w 96 | sed 's/^/  /'
}

# Installs the packages named, with the plan first and nothing removed.
apt_install() {
  [ $# -gt 0 ] || return 0
  if ! command -v "$apt_get" >/dev/null; then
    echo "apt-get is not here (not Debian?): install these yourself: $*" >&2
    return 1
  fi
  [ "${TAVRIK_APT_UPDATE:-1}" = 0 ] || apt_update || return 1
  apt_plan "$@" || return 1
  local log
  log=$(mktemp)
  if ! apt_run "$log" install -y -q --no-remove "$@"; then
    apt_explain "apt-get install" "$log"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
