#pragma once
#include "navdb/AirportRecord.h"
#include "navdb/FieldSet.h"
#include "navdb/FixRecord.h"
#include "navdb/FrequencyRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/RunwayRecord.h"
#include "navdb/VorRecord.h"

namespace kestra {

// One record of each class, refilled for every row of a search so that walking a tile
// allocates nothing; a visitor that keeps a record clones it.
struct ScratchRecords {
  AirportRecord airport;
  VorRecord vor;
  NdbRecord ndb;
  FixRecord fix;
};

// The record of a decoded main-table row, filled into the scratch record of its class: an
// airport when the row has no "TYPE", else a VOR (kinds 0-2), NDB (3-4) or fix (5). Null for
// any other kind or an identifier too long for a key.
NavRecord* FillNavRecord(const FieldSet& fields, ScratchRecords& scratch);
// The kind letter of a main-table row: 'v', 'n', 'f', 'a' (no "TYPE"), or 0.
char KindLetterOf(const FieldSet& fields);

RunwayRecord MakeRunway(const FieldSet& fields);
FrequencyRecord MakeFrequency(const FieldSet& fields);

}  // namespace kestra
