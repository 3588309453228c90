#!/usr/bin/python3
"""A plain section player, the peer of the player benchmark.

It plays the benchmark's schedule through Debian's python3-rtmidi on JACK:
the events before the section once, back to back, then the section over
and over, each message sent when the monotonic clock reaches its due time
counted from the moment the first section pass starts.

    peer_player.py SCHEDULE PORT SECONDS REPORT

SCHEDULE: first line the pass length in microseconds, then one line per
message, "I 0 hex" for the events before the section and "S offset hex"
for the section's. PORT: the JACK port to play into. REPORT receives
"start-us sent passes": the monotonic time of the first section pass in
microseconds, the messages sent and the passes begun.
"""
import sys
import time

import rtmidi


def read_schedule(path):
    init, section = [], []
    with open(path) as schedule:
        pass_us = int(schedule.readline())
        for line in schedule:
            kind, offset, data = line.split()
            (init if kind == "I" else section).append((int(offset), list(bytes.fromhex(data))))
    return pass_us, init, section


def open_output(port):
    out = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="peer-player")
    names = out.get_ports()
    if port not in names:
        sys.exit("peer: no port %s among %s" % (port, names))
    out.open_port(names.index(port), "out")
    time.sleep(0.5)  # JACK takes the new link into its graph a few cycles later
    return out


def main():
    schedule, port, seconds, report = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
    pass_us, init, section = read_schedule(schedule)
    out = open_output(port)
    for _, message in init:
        out.send_message(message)
    sent = len(init)
    start = time.monotonic()
    end = start + seconds
    passes = 0
    while start + passes * pass_us / 1e6 < end:
        base = start + passes * pass_us / 1e6
        for offset, message in section:
            delay = base + offset / 1e6 - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            out.send_message(message)
            sent += 1
        passes += 1
    time.sleep(0.5)  # what was sent leaves before the port closes
    out.close_port()
    with open(report, "w") as result:
        result.write("%d %d %d\n" % (int(start * 1e6), sent, passes))


if __name__ == "__main__":
    main()
