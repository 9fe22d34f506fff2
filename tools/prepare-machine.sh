# The Debian packages and locales that building, running and testing the program need,
# and the function that installs what is missing (sourced by check.sh and run.sh).
# Needs root (or sudo) only when a package or a locale is missing.

# Build: cmake .. libmariadb-dev; tests: dbus, locales, xz-utils; the installed program's
# checks: desktop-file-utils, appstream; the Debian package: dpkg-dev and file (dpkg-shlibdeps);
# the window's start benchmark: libxcb1-dev (it runs under xvfb and openbox, installed by hand).
PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libmariadbd-dev libmariadb-dev
          dbus locales xz-utils desktop-file-utils appstream dpkg-dev file
          libxcb1-dev)
# The history chart (Qt Charts); its day axis is tested in several time zones (tzdata).
PACKAGES+=(qt6-charts-dev tzdata)
# Qt's own texts in the interface languages; the accessibility bus and its reader for the tests.
PACKAGES+=(qt6-translations-l10n at-spi2-core python3-pyatspi xvfb)
PACKAGES+=(mariadb-server)   # the store tests start a MariaDB server of their own
LOCALES=(ru_RU.UTF-8 en_US.UTF-8 de_DE.UTF-8)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

prepare_machine() {
  local missing=() p l norm
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  fi

  for l in "${LOCALES[@]}"; do
    norm=$(echo "$l" | sed 's/UTF-8/utf8/')
    if ! locale -a 2>/dev/null | grep -qx "$norm"; then
      as_root sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
      grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
      as_root locale-gen
    fi
  done
}
