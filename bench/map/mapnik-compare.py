#!/usr/bin/python3
"""Renders the moving map's base layers with Mapnik, for a side-by-side time with Kestra.

The same sources Kestra's base map is compiled from: the Natural Earth layers of the demo
region and terrain bands traced from the same elevation models at the same step (250 ft) and
grid (15 arc seconds, each cell its highest post), drawn on a 1280x800 page (or --size) around
Westchester County at the ranges given, in an equidistant projection true at the page's
latitude, as Kestra's frames are. It prints the median of the repeated renders per range.

Needs Debian's python3-mapnik, mapnik-utils (shapeindex) and gdal-bin (gdalwarp, gdal_calc.py,
gdal_contour); not run by `make test`.

  bench/map/mapnik-compare.py --region demo      # the demo region's SRTM tiles
  bench/map/mapnik-compare.py --region region8   # build/bench-data/region8 (made by bench_map_data)
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import time

import mapnik

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
NE = os.path.join(ROOT, "data", "demo-region", "naturalearth")
DATA = os.path.join(ROOT, "build", "bench-data")
STEP_FT = 250
# The highest terrain of each region (kestra-map maxelev), the top of the colour ramp.
HIGHEST_FT = {"demo": 1972, "region8": 7218}
FEET_PER_METRE = 1 / 0.3048


def bands(region):
    """Terrain band polygons (a shapefile in build/bench-data/mapnik/), traced once."""
    out_dir = os.path.join(DATA, "mapnik", region)
    shape = os.path.join(out_dir, "bands.shp")
    if os.path.exists(shape):
        return shape
    os.makedirs(out_dir, exist_ok=True)
    if region == "demo":
        tiles = glob.glob(os.path.join(ROOT, "data", "demo-region", "dem", "*", "*.hgt"))
        box = (-76.5, 39.5, -72.0, 42.0)
    else:
        tiles = glob.glob(os.path.join(DATA, region, "dem", "*.hgt"))
        box = (-78.0, 37.0, -70.0, 45.0)
    if not tiles:
        sys.exit("mapnik-compare: no elevation tiles for %s (run build/bench/bench_map_data once)" % region)
    grid = os.path.join(out_dir, "feet.tif")
    # Feet, 15" cells taking their highest post, as kestra-map build traces its bands.
    subprocess.run(["gdalwarp", "-q", "-overwrite", "-r", "max", "-tr", str(15 / 3600), str(15 / 3600),
                    "-te", *map(str, box), "-ot", "Float32", "-dstnodata", "-32768", *tiles, grid + ".m.tif"],
                   check=True)
    subprocess.run(["gdal_calc.py", "--quiet", "--overwrite", "-A", grid + ".m.tif", "--outfile", grid,
                    "--calc", "A*%r" % FEET_PER_METRE, "--NoDataValue=-32768"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["gdal_contour", "-q", "-p", "-i", str(STEP_FT), "-amin", "emin", "-amax", "emax", grid, shape],
                   check=True)
    # Mapnik reads a shapefile through its own spatial index (.qix) when there is one.
    subprocess.run(["shapeindex", "--shape_files", shape], check=True, stdout=subprocess.DEVNULL)
    return shape


def colour(feet, highest):
    """Kestra's day ramp, roughly: light land to brown at the frame's highest terrain."""
    t = min(1.0, max(0.0, feet / max(highest, 1)))
    low, high = (240, 232, 168), (150, 80, 30)
    return tuple(int(a + (b - a) * t) for a, b in zip(low, high))


def hexcolour(c):
    return "#%02x%02x%02x" % c


def make_map(region, width, height):
    """The map as Mapnik's XML: one style and one layer per source, in Kestra's drawing order."""
    highest = HIGHEST_FT[region]
    land = os.path.join(NE, "ne_10m_land.geojson") if region == "demo" else os.path.join(DATA, region, "land.geojson")
    water = "#6496ff"
    layers = [("land", land, '<PolygonSymbolizer fill="#f0e8a8"/>')]
    band_rules = "".join('<Rule><Filter>[emin] = %d</Filter><PolygonSymbolizer fill="%s"/></Rule>' %
                         (low, hexcolour(colour(low + STEP_FT, highest))) for low in range(STEP_FT, 30000, STEP_FT))
    layers.append(("bands", bands(region), None))
    for name in ("ne_10m_lakes", "ne_10m_lakes_north_america", "ne_10m_rivers_lake_centerlines"):
        layers.append((name, os.path.join(NE, name + ".geojson"),
                       '<PolygonSymbolizer fill="%s"/><LineSymbolizer stroke="%s" stroke-width="1"/>' % (water, water)))
    layers.append(("urban", os.path.join(NE, "ne_50m_urban_areas.geojson"), '<PolygonSymbolizer fill="#c8c8c8"/>'))
    layers.append(("states", os.path.join(NE, "ne_50m_admin_1_states_provinces_lines.geojson"),
                   '<LineSymbolizer stroke="#808080" stroke-width="1"/>'))
    layers.append(("rivers", os.path.join(NE, "ne_10m_rivers_north_america.geojson"),
                   '<LineSymbolizer stroke="%s" stroke-width="1"/>' % water))
    layers.append(("rail", os.path.join(NE, "ne_10m_railroads_north_america.geojson"),
                   '<LineSymbolizer stroke="#909090" stroke-width="1"/>'))
    layers.append(("places", os.path.join(NE, "ne_10m_populated_places.geojson"),
                   '<TextSymbolizer face-name="DejaVu Sans Bold" size="12" fill="#303030" allow-overlap="true">'
                   '[NAME]</TextSymbolizer>'))
    # The sea in the water colour, as Kestra makes it from the land.
    xml = ['<Map srs="+proj=eqc +lat_ts=41.067 +lat_0=41.067 +lon_0=-73.708 +datum=WGS84 +units=m" '
           'background-color="%s">' % water]
    for name, path, symbolizers in layers:
        rules = band_rules if symbolizers is None else "<Rule>%s</Rule>" % symbolizers
        xml.append('<Style name="%s">%s</Style>' % (name, rules))
        kind = "shape" if path.endswith(".shp") else "geojson"
        xml.append('<Layer name="%s" srs="+proj=longlat +datum=WGS84"><StyleName>%s</StyleName>'
                   '<Datasource><Parameter name="type">%s</Parameter><Parameter name="file">%s</Parameter>'
                   '</Datasource></Layer>' % (name, name, kind, path))
    xml.append("</Map>")
    m = mapnik.Map(width, height)
    mapnik.load_map_from_string(m, "".join(xml))
    return m


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--region", default="demo", choices=["demo", "region8"])
    p.add_argument("--size", default="1280x800")
    p.add_argument("--ranges", default="5,25,100")
    p.add_argument("--repeat", type=int, default=11)
    p.add_argument("--out", help="write the last picture of each range to OUT-<range>.png")
    a = p.parse_args()
    width, height = (int(v) for v in a.size.split("x"))
    m = make_map(a.region, width, height)
    # Kestra's track-up page: the aircraft 30 px below the middle, the range to the top edge.
    centre_y = height // 2 + 30
    for rng in (int(r) for r in a.ranges.split(",")):
        metres_per_pixel = rng * 1852.0 / centre_y
        left, right = -width / 2 * metres_per_pixel, width / 2 * metres_per_pixel
        top, bottom = centre_y * metres_per_pixel, -(height - centre_y) * metres_per_pixel
        m.zoom_to_box(mapnik.Box2d(left, bottom, right, top))
        times = []
        for _ in range(a.repeat + 1):
            image = mapnik.Image(width, height)
            started = time.perf_counter()
            mapnik.render(m, image)
            times.append((time.perf_counter() - started) * 1000)
        if a.out:
            image.save("%s-%d.png" % (a.out, rng), "png")
        print("mapnik %s %dx%d range %d nm: render median %.2f ms" %
              (a.region, width, height, rng, statistics.median(times[1:])))


if __name__ == "__main__":
    main()
