#!/usr/bin/env python3
"""Writes round.txt: a whole round whose shots are aimed at figures in flight.

Each shot is chosen by playing the script so far through the native driver
and aiming at the first figure the last "objects" line shows, at its head,
body or legs in turn. usage: make_round.py DRIVER > round.txt"""
import json, os, subprocess, sys, tempfile

driver = sys.argv[1]
head = ["# A whole round for comparing the driver builds: intro, menu, shots aimed",
        "# at figures with reloads, a pause, the name typed, the list, the intro",
        "# again, F12. Made by make_round.py.",
        "frames 700", "state", "shot s_menu.bmp", "move 320 405", "click 320 405", "frames 130"]
body = []
tail = ["frames 6000", "state", "shot s_prompt.bmp", "type Wasm Probe", "key BACK", "type e",
        "key RETURN", "frames 400", "state", "shot s_list.bmp", "frames 300", "key F8",
        "frames 200", "state", "shot s_intro.bmp", "key F12", "frames 10"]

def last_objects(lines):
    with tempfile.TemporaryDirectory() as d:
        out = subprocess.run([driver, "--no-sound"], input="\n".join(lines + ["objects"]) + "\n",
                             capture_output=True, text=True, cwd=d, check=True).stdout
    return json.loads(out.strip().splitlines()[-1])["objects"]

aim = [12, 7, 1]
for i in range(90):
    figures = [o for o in last_objects(head + body) if o["kind"] == 0 and 30 < o["y"] < 470]
    if figures:
        o = figures[0]
        body += [f"click {int(o['x'])} {int(o['y']) - aim[i % 3]}", "frames 2", "objects"]
    else:
        body += ["click 320 240"]
    if i % 5 == 4:
        body += ["rclick 320 240", "frames 3"] * 5
    body += ["frames 25", "state"]
    if i % 30 == 0:
        body.append(f"shot s_r{i}.bmp")
    if i == 40:
        body += ["key F1", "key F2", "frames 10", "key F2", "lose-surfaces", "frames 5",
                 "activate 0", "frames 20", "activate 1", "frames 5"]
print("\n".join(head + body + tail))
