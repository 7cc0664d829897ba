#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test QORVA Buffer.
# Safe to run again: when everything is present it installs nothing.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config git
  # libraries
  qt6-base-dev qt6-image-formats-plugins libqt6svg6 qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev libgif-dev libcups2-dev liblz4-dev
  # fonts with the metrics of the faces the reports name
  fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core fonts-liberation2 fonts-wine
  # printing tests: a private CUPS scheduler with a PDF queue, and reading the PDFs back
  cups-daemon cups-client cups-filters poppler-utils python3
  # running the window without a display
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
