# Sourced by the test scripts: starts one Xvfb display per test that runs at once and writes the
# ctest resource file that hands them out as the "display" resource (tests/support/CtestDisplay.h).
# start_displays COUNT FOLDER: the resource file is FOLDER/resources.json, DISPLAY is set to the first display
# and xvfb_pids lists the servers for the caller's exit trap.
xvfb_pids=()
start_displays() {
    local count=$1 folder=$2 i ids=()
    for i in $(seq "$count"); do
        Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$folder/display-$i" >/dev/null 2>&1 &
        xvfb_pids+=("$!")
    done
    for i in $(seq "$count"); do
        for _ in $(seq 100); do
            [ -s "$folder/display-$i" ] && break
            sleep 0.1
        done
        [ -s "$folder/display-$i" ] || { echo "Xvfb did not start" >&2; return 1; }
        ids+=("{\"id\": \"$(tr -d '[:space:]' < "$folder/display-$i")\", \"slots\": 1}")
    done
    (IFS=,; echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"display\": [${ids[*]}]}]}") > "$folder/resources.json"
    export DISPLAY=":$(tr -d '[:space:]' < "$folder/display-1")"
}
