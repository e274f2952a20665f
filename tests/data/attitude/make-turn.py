#!/usr/bin/env python3
"""Writes turn.nmea: a receiver wired through the attitude module. The aircraft leaves
Morristown (KMMU) heading 45 degrees left of the course to Westchester (KHPN); after a second
it rolls into a 15 degree right turn, nose 2.5 degrees up, and turns back toward the course.
One fix (RMC, GGA) a second, nine "$RPY" lines between fixes. Run it again to remake the
file; the numbers come from here alone."""
import math

R_NM = 3437.7467707849396
MMU = (40.7994, -74.4149)
HPN = (41.0670, -73.7076)
SPEED = 110.0  # kt
SECONDS = 40


def rad(d):
    return d * math.pi / 180


def course(a, b):
    la1, lo1, la2, lo2 = map(rad, (*a, *b))
    y = math.sin(lo2 - lo1) * math.cos(la2)
    x = math.cos(la1) * math.sin(la2) - math.sin(la1) * math.cos(la2) * math.cos(lo2 - lo1)
    return (math.degrees(math.atan2(y, x)) + 360) % 360


def move(p, nm, crs):
    la, lo, d, c = rad(p[0]), rad(p[1]), nm / R_NM, rad(crs)
    la2 = math.asin(math.sin(la) * math.cos(d) + math.cos(la) * math.sin(d) * math.cos(c))
    lo2 = lo + math.atan2(math.sin(c) * math.sin(d) * math.cos(la), math.cos(d) - math.sin(la) * math.sin(la2))
    return (math.degrees(la2), math.degrees(lo2))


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


def roll_at(t):
    return 0.0 if t < 1 else min(15.0, (t - 1) * 7.5)


dtk = course(MMU, HPN)
pos = move(MMU, 0.3, dtk)  # within a mile of KMMU: the plan goes on to KHPN at once
track = dtk - 45
lines = []
for sec in range(SECONDS):
    hh, mm, ss = 15, 0 + sec // 60, sec % 60
    time = "%02d%02d%02d.00" % (hh, mm, ss)
    lat, lon = coord(pos[0], 2, "N", "S"), coord(pos[1], 3, "E", "W")
    lines.append(nmea("GPRMC,%s,A,%s,%s,%.1f,%.1f,181226,13.0,W" % (time, lat, lon, SPEED, track)))
    lines.append(nmea("GPGGA,%s,%s,%s,1,08,0.9,1066.8,M,-33.0,M,," % (time, lat, lon)))
    for tenth in range(1, 10):
        t = sec + tenth / 10
        roll = roll_at(t)
        pitch = min(2.5, t * 1.25)
        heading = (track + 13.0 + (tenth / 10) * 1091 * math.tan(rad(roll)) / SPEED) % 360
        lines.append(nmea("RPY,%.1f,%.1f,%.1f" % (roll, pitch, heading)))
    # A second of flight: the standard turn-rate formula for the bank of this second.
    rate = 1091 * math.tan(rad(roll_at(sec + 0.5))) / SPEED  # degrees per second
    pos = move(pos, SPEED / 3600, track + rate / 2)
    track = (track + rate) % 360

with open("turn.nmea", "w", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
