// `plan` mode: draws a compiled scenario as an SVG picture or as a page for a browser.
#pragma once

#include "driver/options.h"

namespace sb {

// Reads the route matrix, station and track files of SCENARIO and LINE from --dir (default:
// the current folder) and writes the drawing to -o (default: SCENARIO.svg, or SCENARIO.html
// for the page, in the --dir folder; "-": standard output): the page when --format html says
// so or -o ends in ".html" or ".htm". Without names it draws the one compiled scenario of the
// folder. When the scenario's text files are in the --sources folder (default: the --dir
// folder) and compile, in memory, to the same bytes, the objects are linked to their lines;
// when they compile to other bytes, it says so and draws without links. Returns the exit
// status: 0, or 2 when the folder or the route matrix file is missing, when --sources names a
// folder without the text files, or when no names are given and the folder holds no compiled
// scenario or several. Throws PlatformError when a file cannot be read or written and
// MalformedFile when a file does not decode.
int run_plan(const Options& o);

}  // namespace sb
