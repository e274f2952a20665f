#!/usr/bin/env python3
"""Writes the traffic recordings of this folder, or sends the GDL 90 one to a UDP port.

  make-traffic.py                       writes stratux-three.gdl90 and flarm-three.nmea
  make-traffic.py --send HOST:PORT      sends the GDL 90 seconds to HOST:PORT, one a second
                  [--loop]              (and over again until interrupted)

Both recordings fly the same 30 seconds: the ownship climbs out of Westchester (KHPN) on a
true track of 045 at 110 kt and 3000 ft, with three aircraft around it:
  - N825V, 4 nm ahead right, 3500 ft, westbound at 120 kt (proximate, 500 ft above);
  - N4521Q, 1.5 nm left, 2400 ft, climbing 500 fpm on a parallel track (proximate, below);
  - N977CW, head-on from 1.6 nm at 3100 ft, 130 kt: it closes to an alert inside 0.5 nm.
The GDL 90 capture is what a Stratux sends each second: heartbeat, ownship report, ownship
geometric altitude, Stratux's attitude, the three traffic reports and the ownship's own
ADS-B echo as traffic (which must not show), plus an uplink message (skipped) and, once, a
frame with a broken CRC. The FLARM recording is a FLARM on the serial port: $GPRMC, $GPGGA,
one $PFLAA per aircraft (relative north, east and vertical) and $PFLAU with the alarm; its
third aircraft is a transponder target without a bearing for the first ten seconds.
The encoders here are written from the interface documents on their own, apart from
Kestra's, so the tests read files that Kestra's writer did not make."""
import math
import os
import socket
import struct
import sys
import time

R_NM = 3437.7467707849396
FT_PER_M = 3.2808398950131235
HPN = (41.0670, -73.7076)
SECONDS = 30
START_UTC = 14 * 3600 + 51 * 60 + 7  # 14:51:07

OWN_ADDRESS = 0xA4B3C2
OWN = dict(start=HPN, track=45.0, speed=110.0, alt=3000, vs=0)
TARGETS = [
    # address, callsign, offset (nm, bearing from the ownship's start), track, speed, altitude, climb fpm, emitter
    (0xAB4549, "N825V", (4.0, 60.0), 270.0, 120.0, 3500, 0, 1),
    (0xA2F3C1, "N4521Q", (1.5, 315.0), 45.0, 105.0, 2400, 500, 1),
    (0xAD7E10, "N977CW", (1.6, 45.0), 225.0, 130.0, 3100, 0, 1),
]


def rad(d):
    return d * math.pi / 180


def move(p, nm, crs):
    la, lo, d, c = rad(p[0]), rad(p[1]), nm / R_NM, rad(crs)
    la2 = math.asin(math.sin(la) * math.cos(d) + math.cos(la) * math.sin(d) * math.cos(c))
    lo2 = lo + math.atan2(math.sin(c) * math.sin(d) * math.cos(la), math.cos(d) - math.sin(la) * math.sin(la2))
    return (math.degrees(la2), math.degrees(lo2))


def north_east_m(frm, to):
    """Metres north and east from one point to another (flat near the ownship)."""
    north = (to[0] - frm[0]) * 60 * 1852
    east = (to[1] - frm[1]) * 60 * 1852 * math.cos(rad(frm[0]))
    return north, east


def ownship_at(t):
    return move(OWN["start"], OWN["speed"] * t / 3600, OWN["track"])


def target_at(target, t):
    _, _, (nm, brg), track, speed, alt, climb, _ = target
    start = move(OWN["start"], nm, brg)
    return move(start, speed * t / 3600, track), alt + climb * t / 60


# ---- GDL 90, from Garmin's interface document 560-1058-00 rev. A ----

def crc_table():
    table = []
    for i in range(256):
        crc = i << 8
        for _ in range(8):
            crc = ((crc << 1) ^ (0x1021 if crc & 0x8000 else 0)) & 0xFFFF
        table.append(crc)
    return table


CRC_TABLE = crc_table()


def crc(block):
    value = 0
    for b in block:
        value = (CRC_TABLE[value >> 8] ^ (value << 8) ^ b) & 0xFFFF
    return value


def frame(message, break_crc=False):
    check = crc(message) ^ (0x0101 if break_crc else 0)
    body = bytes(message) + bytes([check & 0xFF, check >> 8])
    out = bytearray([0x7E])
    for b in body:
        if b in (0x7D, 0x7E):
            out += bytes([0x7D, b ^ 0x20])
        else:
            out.append(b)
    out.append(0x7E)
    return bytes(out)


def heartbeat(seconds):
    status1 = 0x80 | 0x01  # GPS position valid, UAT initialised
    status2 = (0x80 if seconds & 0x10000 else 0) | 0x01  # UTC OK
    return bytes([0x00, status1, status2, seconds & 0xFF, (seconds >> 8) & 0xFF, 0x00, 0x00])


def fraction24(degrees):
    return int(round(degrees * (1 << 23) / 180.0)) & 0xFFFFFF


def report(msg_id, address, position, altitude_ft, track, speed, climb_fpm, emitter, callsign, address_type=0):
    lat, lon = position
    alt_code = max(0, min(0xFFE, int(round((altitude_ft + 1000) / 25.0))))
    misc = 0x08 | 0x01  # airborne, true track, updated
    vertical = int(round(climb_fpm / 64.0)) & 0xFFF
    horizontal = int(round(speed)) & 0xFFF
    m = bytearray([msg_id, address_type & 0x0F])
    m += address.to_bytes(3, "big")
    m += fraction24(lat).to_bytes(3, "big") + fraction24(lon).to_bytes(3, "big")
    m += bytes([alt_code >> 4, ((alt_code & 0x0F) << 4) | misc, 0x99])  # NIC 9, NACp 9
    m += bytes([horizontal >> 4, ((horizontal & 0x0F) << 4) | (vertical >> 8), vertical & 0xFF])
    m += bytes([int(round(track * 256 / 360.0)) & 0xFF, emitter])
    m += callsign.ljust(8).encode("ascii")[:8] + bytes([0x00])
    assert len(m) == 28
    return bytes(m)


def geo_altitude(feet):
    return bytes([0x0B]) + struct.pack(">h", int(round(feet / 5.0))) + bytes([0x00, 0x0A])


def ahrs(roll, pitch, heading):
    m = bytes([0x4C, 0x45, 0x01, 0x01]) + struct.pack(">hhh", int(round(roll * 10)), int(round(pitch * 10)),
                                                       int(round(heading * 10)))
    return m + b"\x7F\xFF" * 7


def gdl90_second(t):
    own = ownship_at(t)
    frames = [frame(heartbeat(START_UTC + t))]
    frames.append(frame(report(0x0A, OWN_ADDRESS, own, OWN["alt"] - 100, OWN["track"], OWN["speed"], 0, 1,
                               "N321KE")))
    frames.append(frame(geo_altitude(OWN["alt"])))
    frames.append(frame(ahrs(0.0, 3.0, 48.0)))
    for target in TARGETS:
        pos, alt = target_at(target, t)
        frames.append(frame(report(0x14, target[0], pos, alt, target[3], target[4], target[6], target[7],
                                   target[1]), break_crc=(t == 5 and target is TARGETS[0])))
    # The ownship's own transmission, heard back as ADS-R: the same address.
    frames.append(frame(report(0x14, OWN_ADDRESS, own, OWN["alt"] - 100, OWN["track"], OWN["speed"], 0, 1,
                               "N321KE", address_type=0)))
    frames.append(frame(bytes([0x07]) + bytes(435)))  # an uplink: skipped
    return b"".join(frames)


# ---- FLARM, from FLARM's data-port document ----

def nmea(body):
    s = 0
    for ch in body:
        s ^= ord(ch)
    return "$%s*%02X" % (body, s)


def coord(v, width, pos, neg):
    h = pos if v >= 0 else neg
    v = abs(v)
    d = int(v)
    return "%0*d%07.4f,%s" % (width, d, (v - d) * 60, h)


def flarm_second(t):
    own = ownship_at(t)
    hh, mm, ss = (START_UTC + t) // 3600, (START_UTC + t) // 60 % 60, (START_UTC + t) % 60
    stamp = "%02d%02d%02d.00" % (hh, mm, ss)
    lat, lon = coord(own[0], 2, "N", "S"), coord(own[1], 3, "E", "W")
    lines = [
        nmea("GPRMC,%s,A,%s,%s,%.1f,%.1f,220826,13.0,W" % (stamp, lat, lon, OWN["speed"], OWN["track"])),
        nmea("GPGGA,%s,%s,%s,1,09,0.9,%.1f,M,-32.0,M,," % (stamp, lat, lon, OWN["alt"] / FT_PER_M)),
    ]
    alarm = None
    for i, target in enumerate(TARGETS):
        pos, alt = target_at(target, t)
        north, east = north_east_m(own, pos)
        vertical = (alt - OWN["alt"]) / FT_PER_M
        distance = math.hypot(north, east)
        level = 0
        if i == 2 and distance < 1200:
            level = 3 if distance < 600 else 2
        speed_ms = target[4] * 1852 / 3600
        climb_ms = target[6] / FT_PER_M / 60
        if i == 2 and t < 10:
            # A transponder target: its distance only, as "north", no east, no track.
            lines.append(nmea("PFLAA,%d,%d,,%d,1,%06X,,,,,8" % (level, round(distance), round(vertical), target[0])))
        else:
            lines.append(nmea("PFLAA,%d,%d,%d,%d,1,%06X,%d,,%d,%.1f,8" % (
                level, round(north), round(east), round(vertical), target[0], round(target[3]) % 360,
                round(speed_ms), climb_ms)))
        if level:
            bearing = (math.degrees(math.atan2(east, north)) - OWN["track"] + 540) % 360 - 180
            alarm = (level, round(bearing), round(vertical), round(distance), target[0], i == 2 and t < 10)
    if alarm:
        level, bearing, vertical, distance, ident, bearingless = alarm
        lines.append(nmea("PFLAU,3,1,2,1,%d,%s,2,%d,%d,%06X" % (level, "" if bearingless else bearing, vertical,
                                                              distance, ident)))
    else:
        lines.append(nmea("PFLAU,3,1,2,1,0,,0,,"))
    return lines


def write():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "stratux-three.gdl90"), "wb") as out:
        for t in range(SECONDS):
            out.write(gdl90_second(t))
    with open(os.path.join(here, "flarm-three.nmea"), "w", newline="") as out:
        for t in range(SECONDS):
            for line in flarm_second(t):
                out.write(line + "\r\n")


def send(target, loop):
    host, port = target.rsplit(":", 1)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    while True:
        for t in range(SECONDS):
            sock.sendto(gdl90_second(t), (host or "127.0.0.1", int(port)))
            time.sleep(1.0)
        if not loop:
            break


if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["--send"] and len(args) >= 2:
        send(args[1], "--loop" in args[2:])
    elif not args:
        write()
    else:
        sys.exit(__doc__)
