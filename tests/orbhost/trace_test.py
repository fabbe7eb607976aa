#!/usr/bin/env python3
"""orbhost --trace read back as a trace viewer reads it: the file loads as JSON, every
service slice lies inside its frame's DrawHook slice, the first drawn frame's services are
the calls of the call listing in order, and bad values are refused with one line.
usage: trace_test.py SCENARIO WORK-FOLDER ORBHOST-COMMAND..."""
import json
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
        (["--trace", "out/frames.csv"], "reads or writes besides")]:
    if "--trace" not in arguments:
        arguments = ["--trace", "refused.json"] + arguments
    status, err = run("--out", "out", "--every", "0", "--sheet", "0", *arguments, scenario)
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
