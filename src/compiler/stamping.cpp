/*
 * Stamps the scenario's marker and code into the track's header cell 1 and the station table's
 * scenario slot. Both fields must still be zero in both tables; otherwise header_taken adds a
 * diagnostic and ends in the error stop.
 */
#include "compiler/stamping.h"

#include "compiler/error_stop.h"
#include "compiler/scenario_codes.h"
#include "model/cell_geometry.h"

namespace sb {
namespace {

// The error stop, after a fault that says what holds the header field: the author sees it
// above the stop's own message.
[[noreturn]] void header_taken(Scenario& s, Fault fault, const char* field, bool in_cell) {
  Diagnostic d;
  d.code = fault_number(fault);
  d.message = std::string("the header ") + field +
              " is already set, so the build cannot stamp it; nothing is written";
  // The note about moving the entry is added only when the track cell holds the value; a conflict
  // in the station slot alone gets only the message.
  if (in_cell) {
    d.where = origin_spot(s, 1);
    d.note("the track's header cell 1 (" + cell_range(1) + ") holds " + origin_of(s, 1) +
               ": the header cell must stay empty, so move that entry further along the line",
           origin_spot(s, 1));
  }
  s.diagnostics.add(std::move(d));
  errore(std::to_string(fault_number(fault)));
}

}  // namespace

bool stamp(Scenario& s) {
  // Without a cell 1 nothing is stamped, and false is returned.
  if (!s.has_cell(1)) return false;
  TrackCell& header = s.track_table[1];
  StationRecord& slot = s.station_table[kScenarioSlot];

  if (slot.param_d != 0 || header.value1 != 0) {
    header_taken(s, Fault::kHeaderMarkerSet, "marker field", header.value1 != 0);
  }
  slot.param_d = kStationMarker;
  header.value1 = kTrackMarker;

  // The markers are already written when the code fields are checked, so a code conflict stops
  // after the marker fields are set.
  if (slot.time_s != 0 || header.value2 != 0) {
    header_taken(s, Fault::kHeaderCodeSet, "code field", header.value2 != 0);
  }
  slot.time_s = codice_gara_st(s);
  header.value2 = static_cast<std::int16_t>(codice_gara_og(s));
  return true;
}

}  // namespace sb
