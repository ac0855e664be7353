# The renders two builds are compared on: every mode, odd block sizes, a tempo and start off the grid, bypass.
# Sourced; calls the function named by its first argument with a case name and the render tool's options.
render_cases() {
  local run="$1"
  "$run" sync --generate 3 --set depth=18 --block 333
  "$run" custom --generate 2 --set customShape=1 --set syncNodeEnabled=1 --set syncNodePosition=30 \
    --set syncNodeDepth=80 --set division=0 --tempo 97 --start-ppq 1.3 --block 64
  "$run" kick-follow --generate 3 --kick-train --set mode=1 --set threshold=-24 --block 512
  "$run" kick-curve --generate 3 --kick-train --set mode=1 --set kickBehavior=1 --set patternEnabled=1 --block 480
  "$run" bypass --generate 2 --kick-train --set mode=1 --bypass 0.5:1.0 --block 256
}
