#!/usr/bin/env bash
# A display with two 1920 x 1080 monitors for Wine: Xorg with the dummy video
# driver, the second output (DUMMY1) right of or left of the primary (DUMMY0).
# Xvfb cannot do this: Wine sees one monitor there whatever is tried.
#
#   scripts/xorg-dual.sh right|left COMMAND [ARGS...]
#       start the display, print its number (":N") on stdout, run COMMAND with
#       DISPLAY set, then stop the display; exits with COMMAND's status
#   . scripts/xorg-dual.sh; xorg_dual_up right; ...; xorg_dual_down
#       the same from another script (DISPLAY is exported, XORG_DUAL_PID set)
#
# Left of the primary, the second monitor's pixels have negative x (-1920..-1).
# Start (or restart) the wineserver only after the display is up: Wine reads
# the monitors when it starts. Installs Xorg and its dummy driver with apt-get
# when missing (as root, or through sudo).

xorg_dual_log() { echo "xorg-dual: $*" >&2; }

xorg_dual_install() {
  local missing=()
  command -v Xorg >/dev/null 2>&1 || missing+=(xserver-xorg-core)
  [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || missing+=(xserver-xorg-video-dummy)
  command -v xrandr >/dev/null 2>&1 || missing+=(x11-xserver-utils)
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  xorg_dual_log "installing ${missing[*]}"
  $sudo apt-get install -y "${missing[@]}" >/dev/null 2>&1 ||
    { $sudo apt-get update >/dev/null 2>&1 && $sudo apt-get install -y "${missing[@]}" >/dev/null 2>&1; }
}

# xorg_dual_up right|left: starts the display and exports DISPLAY.
xorg_dual_up() {
  local side="${1:-right}"
  case "$side" in right | left) ;; *) xorg_dual_log "side must be right or left"; return 2 ;; esac
  xorg_dual_install || { xorg_dual_log "could not install Xorg's dummy driver"; return 1; }
  XORG_DUAL_DIR="$(mktemp -d /tmp/tarnby-xorg-dual.XXXXXX)"
  cat >"$XORG_DUAL_DIR/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
  Option "AllowMouseOpenFail" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 262144
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080"
    Virtual 5760 2160
  EndSubSection
EndSection
CONF
  local fdfile="$XORG_DUAL_DIR/display"
  : >"$fdfile"
  Xorg -displayfd 3 -config "$XORG_DUAL_DIR/xorg.conf" -noreset -nolisten tcp \
    -logfile "$XORG_DUAL_DIR/xorg.log" -novtswitch -sharevts 3>"$fdfile" \
    >"$XORG_DUAL_DIR/xorg.out" 2>&1 &
  XORG_DUAL_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    kill -0 "$XORG_DUAL_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    xorg_dual_log "Xorg did not start (see $XORG_DUAL_DIR/xorg.log)"
    xorg_dual_down
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
  xrandr --addmode DUMMY1 1920x1080 2>/dev/null
  if ! xrandr --output DUMMY1 --mode 1920x1080 --"$side"-of DUMMY0 --output DUMMY0 --primary \
    >"$XORG_DUAL_DIR/xrandr.log" 2>&1; then
    xorg_dual_log "xrandr could not add the second monitor (see $XORG_DUAL_DIR/xrandr.log)"
    xorg_dual_down
    return 1
  fi
  # One full query after the change: the dummy driver reports DUMMY1 as connected only
  # once its outputs are probed again, and Wine reads the cached state (without this
  # it saw one monitor).
  xrandr --query >/dev/null 2>&1
  xorg_dual_log "display $DISPLAY: DUMMY0 primary, DUMMY1 $side of it (Xorg pid $XORG_DUAL_PID)"
  return 0
}

# Ends the Xorg this shell started (SIGTERM, then SIGKILL after 5 s) and its folder.
xorg_dual_down() {
  if [ -n "${XORG_DUAL_PID:-}" ]; then
    local i
    kill "$XORG_DUAL_PID" 2>/dev/null
    for i in $(seq 1 50); do kill -0 "$XORG_DUAL_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$XORG_DUAL_PID" 2>/dev/null
    wait "$XORG_DUAL_PID" 2>/dev/null
    XORG_DUAL_PID=""
  fi
  [ -n "${XORG_DUAL_DIR:-}" ] && rm -rf "$XORG_DUAL_DIR"
  XORG_DUAL_DIR=""
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  if [ $# -lt 2 ]; then
    sed -n '2,16p' "$0"
    exit 2
  fi
  side="$1"
  shift
  xorg_dual_up "$side" || exit 1
  trap 'xorg_dual_down' EXIT
  trap 'exit 130' INT TERM
  echo "$DISPLAY"
  "$@"
  exit $?
fi
