#!/bin/sh
# End-to-end test of the PLINTH LV2 and VST3 builds inside Ardour 7 (headless, dummy backend).
#
#   run-ardour-e2e.sh LV2_BUNDLE VST3_BUNDLE WORK_DIR
#
# Copies the LV2 bundle to WORK_DIR/lv2 (LV2_PATH points only there) and the VST3 bundle
# to WORK_DIR/home/.vst3 (HOME=WORK_DIR/home, so that is Ardour's only VST3 folder with
# anything in it), fills Ardour's VST3 cache (XDG_CACHE_HOME=WORK_DIR/cache) with its
# scanner, because ardour7-lua never scans, installs the test's Lua DSP generators and
# export preset into a private Ardour config (XDG_CONFIG_HOME=WORK_DIR/config), then
#   1. "create": builds the session, renders "first", saves, reloads in the same process,
#      renders "reloaded";
#   2. "reload": loads the saved session in a fresh process, renders "fresh", then
#      "dry" with every PLINTH deactivated;
# and checks the renders with check_renders.py.
# ardour7-lua crashes in some runs, so a run is judged by its "PLINTH-E2E DONE" status
# line and its renders, and a run without them is run again (3 attempts in all by default,
# PLINTH_ARDOUR_ATTEMPTS). Ardour 7.3 headless corrupts its heap in about every second
# "create" run here (glibc aborts with "double free or corruption" / "free(): invalid
# size", or SIGSEGV inside malloc), mostly in Session::save_state, sometimes during the
# export or at exit; the same session with Ardour's own ACE Compressor in place of PLINTH
# crashes just as often, so one retry alone would make this test fail about one time
# in four for reasons outside the plug-in. Every incomplete attempt is reported.
# Exit: 0 pass, 1 fail, 77 skipped (no ardour7-lua).
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
BUNDLE=${1:?usage: run-ardour-e2e.sh LV2_BUNDLE VST3_BUNDLE WORK_DIR}
VST3_BUNDLE=${2:?usage: run-ardour-e2e.sh LV2_BUNDLE VST3_BUNDLE WORK_DIR}
WORK=${3:?usage: run-ardour-e2e.sh LV2_BUNDLE VST3_BUNDLE WORK_DIR}
VST3_SCANNER=${ARDOUR_VST3_SCANNER:-/usr/lib/ardour7/ardour-vst3-scanner}
ARDOUR_LUA=${ARDOUR_LUA:-ardour7-lua}
RUN_TIMEOUT=${PLINTH_ARDOUR_TIMEOUT:-90}   # 2 phases x 3 attempts x 90 s stays under the CTest TIMEOUT of 600 s
ATTEMPTS=${PLINTH_ARDOUR_ATTEMPTS:-3}

if ! command -v "$ARDOUR_LUA" >/dev/null 2>&1; then
    echo "SKIPPED: $ARDOUR_LUA not found (Debian package 'ardour' provides Ardour 7's ardour7-lua)"
    exit 77
fi
if ! command -v python3 >/dev/null 2>&1; then
    echo "SKIPPED: python3 not found (needed by check_renders.py)"
    exit 77
fi
if [ ! -f "$BUNDLE/manifest.ttl" ]; then
    echo "FAIL: no LV2 bundle at $BUNDLE (build the LV2 target first)"
    exit 1
fi
if [ ! -d "$VST3_BUNDLE/Contents" ]; then
    echo "FAIL: no VST3 bundle at $VST3_BUNDLE (build the VST3 target first)"
    exit 1
fi
if [ ! -x "$VST3_SCANNER" ]; then
    echo "FAIL: Ardour's VST3 scanner $VST3_SCANNER is missing (it comes with ardour7-lua)"
    exit 1
fi

rm -rf "$WORK"
mkdir -p "$WORK/lv2" "$WORK/home/.vst3" "$WORK/cache" "$WORK/config/ardour7" "$WORK/renders" || exit 1
cp -R "$BUNDLE" "$WORK/lv2/" || exit 1
vst3_copy="$WORK/home/.vst3/$(basename "$VST3_BUNDLE")"
cp -R "$VST3_BUNDLE" "$vst3_copy" || exit 1
cp -R "$HERE/ardour-config/." "$WORK/config/ardour7/" || exit 1
# The export preset's root element is Ardour's name for an export format; it is filled in here.
format_root="ExportFormatSpec"
format_root="${format_root}ification"
for template in "$WORK"/config/ardour7/export/*.format.in; do
    sed "s/@FORMAT_ROOT@/$format_root/g" "$template" > "${template%.in}" && rm "$template" || exit 1
done

# LV2_PATH holds only the copy of our bundle plus the system LV2 vocabulary bundles
# (lilv needs the core/atom/... bundles to validate ours).
LV2_PATH="$WORK/lv2:/usr/lib/lv2:/usr/lib/x86_64-linux-gnu/lv2:/usr/local/lib/lv2"
XDG_CONFIG_HOME="$WORK/config"
XDG_CACHE_HOME="$WORK/cache"
HOME="$WORK/home"
export LV2_PATH XDG_CONFIG_HOME XDG_CACHE_HOME HOME

# Ardour counts a cache entry as stale when any file of the bundle is as new as the scan
# (whole seconds): date the copy back before scanning it.
find "$vst3_copy" -exec touch -h -d "2 minutes ago" {} + || exit 1
if ! LD_LIBRARY_PATH=/usr/lib/ardour7 "$VST3_SCANNER" -f "$vst3_copy" >"$WORK/vst3-scan.log" 2>&1 \
        || ! ls "$WORK/cache/ardour7/vst/"*.v3i >/dev/null 2>&1; then
    echo "FAIL: Ardour's VST3 scanner did not index $vst3_copy:"
    sed 's/^/    /' "$WORK/vst3-scan.log"
    exit 1
fi

# run_phase MODE RENDER...: runs the session script, again when the run did not reach its
# DONE line or did not leave every render behind.
run_phase() {
    mode=$1; shift
    attempt=0
    while [ $attempt -lt "$ATTEMPTS" ]; do
        attempt=$((attempt + 1))
        log="$WORK/$mode-$attempt.log"
        if [ "$mode" = create ]; then rm -rf "$WORK/session"; fi
        for r in "$@"; do rm -f "$WORK/renders/$r.wav"; done
        rm -f "$WORK/renders/$mode.status"
        timeout -k 10 "$RUN_TIMEOUT" "$ARDOUR_LUA" "$HERE/plinth_e2e_session.lua" \
            "$mode" "$WORK/session" "$WORK/renders" >"$log" 2>&1
        rc=$?
        ok=1
        grep -q '^PLINTH-E2E DONE' "$WORK/renders/$mode.status" 2>/dev/null || ok=0
        for r in "$@"; do [ -s "$WORK/renders/$r.wav" ] || ok=0; done
        grep '^PLINTH-E2E' "$log" | sed "s/^/  [$mode] /"
        if [ $ok = 1 ]; then
            [ $rc -ne 0 ] && echo "  [$mode] note: ardour7-lua exited with $rc after completing (known crash at exit)"
            return 0
        fi
        echo "  [$mode] attempt $attempt incomplete (exit code $rc); last lines of $log:"
        grep -v 'Ignored format' "$log" | tail -n 15 | sed 's/^/    /'
    done
    return 1
}

echo "Ardour end-to-end: $BUNDLE and $VST3_BUNDLE"
run_phase create first reloaded || { echo "FAIL: the create/render/save/reload run did not complete"; exit 1; }
run_phase reload fresh dry || { echo "FAIL: the fresh-process reload run did not complete"; exit 1; }

latency=$(cat "$WORK/renders/"*.status | sed -n 's/.* latency=\([0-9]*\).*/\1/p' | sort -n | tail -n 1)
python3 "$HERE/check_renders.py" "$WORK/renders" --names first reloaded fresh --dry dry \
    --reported-latency "${latency:-0}"
