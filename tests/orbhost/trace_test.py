#!/usr/bin/env python3
"""orbhost --trace read back as a trace viewer reads it: the file loads as JSON, every
service slice lies inside its frame's DrawHook slice, the first drawn frame's services are
the calls of the call listing in order with the arguments it lists, the getters' values are
the ones the frame record says the plug-in received, and bad values are refused with one line.
usage: trace_test.py SCENARIO WORK-FOLDER ORBHOST-COMMAND..."""
import csv
import json
import math
import os
import shutil
import subprocess
import sys

scenario, work, command = sys.argv[1], sys.argv[2], sys.argv[3:]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
os.chdir(work)
failures = []


def run(*arguments):
    done = subprocess.run(command + list(arguments), stdin=subprocess.DEVNULL,
                          capture_output=True, text=True)
    return done.returncode, done.stderr


def check(condition, text):
    if not condition:
        failures.append(text)


# Frames 25 to 40 of the demo: the window opens in them, so that some frames have no DrawHook.
status, err = run("--out", "out", "--every", "0", "--sheet", "0", "--no-report",
                  "--trace", "trace.json", "--trace-frames", "25:40", scenario)
check(status == 0, f"the traced run failed ({status}): {err}")
with open("trace.json", encoding="utf-8") as file:
    trace = json.load(file)
slices = [event for event in trace["traceEvents"] if event["ph"] == "X"]
check(all(25 <= event["args"]["frame"] <= 40 for event in slices), "a frame outside 25:40")
check({event["tid"] for event in slices} == {1, 2}, "not the plug-in's and the host's tracks")
hooks = {event["args"]["frame"]: event for event in slices if event["name"] == "DrawHook"}
check(len(hooks) > 0, "no DrawHook slice")
# Times are written to the nanosecond: a slice inside another may touch its ends.
SLACK = 0.0005
services = [event for event in slices if event["tid"] == 1 and event["name"] != "DrawHook"]
check(len(services) > 0, "no service slice")
for event in services:
    hook = hooks.get(event["args"]["frame"])
    inside = hook is not None and event["ts"] >= hook["ts"] - SLACK and \
        event["ts"] + event["dur"] <= hook["ts"] + hook["dur"] + SLACK
    check(inside, f"{event['name']} of frame {event['args']['frame']} outside its DrawHook")
frames = {event["args"]["frame"]: event for event in slices if event["name"] == "frame"}
check(sorted(frames) == list(range(25, 41)), "not a host slice for every frame")
for number, hook in hooks.items():
    frame = frames.get(number)
    check(frame is not None and frame["ts"] <= hook["ts"] + SLACK and
          hook["ts"] + hook["dur"] <= frame["ts"] + frame["dur"] + SLACK,
          f"DrawHook of frame {number} outside the frame's host slice")

# The call listing is of the first frame a window draws: the plug-in's calls, one a line, the
# service's name first.
first = min(hooks)
with open(os.path.join("out", "first_frame_calls.txt"), encoding="utf-8") as file:
    listed = [line.split()[0] for line in file if line.strip()]
traced = [event["name"] for event in sorted(services, key=lambda event: event["ts"])
          if event["args"]["frame"] == first and event["args"]["depth"] == 1]
check(traced == listed, f"frame {first}'s services {traced[:5]}... are not the listing's "
      f"{listed[:5]}...")


def listed_line(event):
    """The call listing's line of a service slice, from the arguments the slice carries."""
    args = dict(event["args"])
    for key in ("frame", "depth", "returned"):
        args.pop(key, None)
    if event["name"] == "DrawText" and set(args) == {"font", "x", "y", "colour", "text"} and \
            isinstance(args["x"], int) and isinstance(args["y"], int):
        return f'DrawText {args["font"]} at ({args["x"]}, {args["y"]}) in {args["colour"]}: ' \
               f'"{args["text"]}"'
    if event["name"] == "PresentFrame" and set(args) == {"keyColour"}:
        return f'PresentFrame with key colour {args["keyColour"]}'
    return event["name"] + "".join(f" {key}={value}" for key, value in args.items())


with open(os.path.join("out", "first_frame_calls.txt"), encoding="utf-8") as file:
    listed_lines = [line.rstrip("\n") for line in file if line.strip()]
traced_lines = [listed_line(event) for event in sorted(services, key=lambda event: event["ts"])
                if event["args"]["frame"] == first and event["args"]["depth"] == 1]
mismatched = [(number, traced, listed) for number, (traced, listed)
              in enumerate(zip(traced_lines, listed_lines)) if traced != listed]
check(len(traced_lines) == len(listed_lines) and not mismatched,
      f"frame {first}'s calls as traced differ from the listing's: {mismatched[:3]}")
check(trace.get("unkeptArguments") == 0, f"arguments lost: {trace.get('unkeptArguments')}")

# In the climbing turn at 13 s every getter's value moves: each traced one is what the frame
# record says the plug-in received in that frame.
status, err = run("--out", "turn", "--every", "0", "--sheet", "0", "--no-report",
                  "--trace", "turn.json", "--trace-frames", "390:399", scenario)
check(status == 0, f"the traced turn failed ({status}): {err}")
with open(os.path.join("turn", "frames.csv"), encoding="utf-8") as file:
    received = {int(row["frame"]): row for row in csv.DictReader(file)}
with open("turn.json", encoding="utf-8") as file:
    turn = [event for event in json.load(file)["traceEvents"] if event["ph"] == "X"]
columns = {"GetAttitude": ["pitch_rad", "yaw_rad", "roll_rad"],
           "GetOrientation": ["orientation_0", "orientation_1", "orientation_2"],
           "GetAirspeed": ["airspeed"], "GetHeightAboveGround": ["height_above_ground"],
           "GetHeading": ["heading"], "GetVerticalSpeed": ["vertical_speed"]}
getters = [event for event in turn if event["name"] in columns]
check({event["name"] for event in getters} == set(columns) and
      {event["args"]["frame"] for event in getters} == set(range(390, 400)),
      "not every getter traced in every frame of 390:399")
for event in getters:
    row = received[event["args"]["frame"]]
    expected = [float(row[column]) for column in columns[event["name"]]]
    returned = event["args"].get("returned", [])
    # The one-value getters hand out floats, which the frame record writes as doubles.
    check(len(returned) == len(expected) and
          all(math.isclose(a, b, rel_tol=1e-6, abs_tol=1e-9) for a, b in zip(returned, expected)),
          f"{event['name']} of frame {event['args']['frame']} returned {returned}, "
          f"the frame record says {expected}")
check(any(float(received[390][column]) != 0 for column in ["roll_rad", "airspeed", "heading"]),
      "the turn's frames have no values to check")

# A run the plug-in ends keeps the trace of the frames before: one that crashed, and one whose
# call could not be stopped, so that the process ended inside it. The fixtures beside orbhost
# open their window on W and fail in the first DrawHook after C, here at 0.5 s: frame 15.
with open("fault.scn", "w", encoding="utf-8") as file:
    file.write("rate 30\nscreen 320 240\nat 0 pitch 0 roll 0 airspeed 0 height 0 heading 90\n"
               "at 0.1 key W\nat 0.5 key C\nat 2 pitch 1\n")
binary = command[-1]
module = ".dll" if binary.endswith(".exe") else ".so"
for fixture in ["crash_draw", "hang_sleep_draw"]:
    plugin = os.path.join(os.path.dirname(binary), f"faulty_{fixture}{module}")
    status, err = run("--plugin", plugin, "--plugin-timeout", "1", "--out", fixture, "--every",
                      "0", "--sheet", "0", "--no-report", "--trace", f"{fixture}.json",
                      "fault.scn")
    check(status == 3, f"the {fixture} fixture's run gave status {status}: {err}")
    try:
        with open(f"{fixture}.json", encoding="utf-8") as file:
            faulted = json.load(file)["traceEvents"]
    except (OSError, ValueError) as error:
        failures.append(f"the {fixture} fixture's run left no whole trace: {error}")
        continue
    hosts = sorted(event["args"]["frame"] for event in faulted
                   if event["ph"] == "X" and event["name"] == "frame")
    check(hosts == list(range(15)), f"the {fixture} fixture's trace has frames {hosts}")

# Refused: one line, status 2, and the user's file left as it was.
with open("mine.json", "w", encoding="utf-8") as file:
    file.write('{"mine": true}\n')
for arguments, text in [
        (["--trace-frames", "5:2"], "the last frame comes before the first"),
        (["--trace-frames", "0:10000"], "at most 10000 frames"),
        (["--trace-frames", "x"], "expected FIRST:LAST"),
        (["--trace-frames", "-1:3"], "expected FIRST:LAST"),
        (["--trace", "mine.json"], "mine.json"),
        (["--trace", scenario], "reads or writes besides"),
        (["--trace", "out/frames.csv"], "reads or writes besides"),
        # The live window's trace follows the same rules, before a window opens.
        (["--live", "--trace", "mine.json"], "mine.json"),
        (["--live", "--trace", scenario], "reads or writes besides"),
        (["--live", "--trace", "refused.png"], "may not end in .png"),
        (["--live", "--record", "live.scn", "--trace", "live.scn"], "reads or writes besides")]:
    if "--trace" not in arguments:
        arguments = ["--trace", "refused.json"] + arguments
    if "--live" not in arguments:
        arguments = ["--out", "out", "--every", "0", "--sheet", "0"] + arguments
    status, err = run(*arguments, scenario)
    # A bad command line is followed by the usage hint, as every one is.
    lines = [line for line in err.strip().splitlines() if not line.startswith("usage:")]
    check(status == 2 and len(lines) == 1 and text in err,
          f"{arguments}: status {status}, said {err!r}")
check(not os.path.exists("refused.json"), "a refused run wrote its trace")
with open("mine.json", encoding="utf-8") as file:
    check(file.read() == '{"mine": true}\n', "the user's file was written over")
status, err = run("--trace-frames", "0:3", scenario)
check(status == 2 and "requires --trace" in err, f"--trace-frames alone: {status} {err!r}")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
