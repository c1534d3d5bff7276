#!/usr/bin/env bash
# Installs the authoring tools of the content pipeline. Building and playing the
# game do not need them: the pipeline's outputs are committed under assets/ and remote/.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  abcmidi                    # ABC tune text -> MIDI
  fluidsynth                 # MIDI -> audio
  fluidr3mono-gm-soundfont   # the General MIDI piano it renders with
  sox                        # normalising audio, synthesising sound effects
  lame                       # MP3 encoding (decodes sample-exact, unlike sox's encoder)
  nodejs npm                 # the pipeline's scripts and @tonejs/midi
  fonts-dejavu-core          # Latin, Cyrillic, Arabic and Vietnamese glyphs
  fonts-droid-fallback       # Japanese glyphs
  fonts-nanum                # Korean glyphs
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The exact versions in package-lock.json.
npm ci --no-audit --no-fund --silent
