/*
 * Answers questions about a label kind from one constant table, indexed by the kind's value.
 */
#include "display/map/labels/LabelKind.h"

#include <array>

namespace kestra {
namespace {

// Rows must stand in the order of the enum. A kind added without a row would get an empty name and
// priority 0, and so be placed among the first.
struct KindInfo {
  std::string_view name;
  int priority;
  bool beyondDensityLimit;
};

// Gaps between the priorities leave room for kinds to come.
constexpr std::array<KindInfo, static_cast<size_t>(LabelKind::kCount)> kKinds{{
    {"active", 0, true},
    {"plan", 10, true},
    {"traffic", 20, true},
    {"runway", 30, true},
    {"towered-airport", 40, false},
    {"vor", 50, false},
    {"ndb", 50, false},
    {"airport", 60, false},
    {"fix", 70, false},
    {"leg", 75, true},
    {"airspace", 80, false},
    {"place", 90, false},
    {"spot-height", 100, false},
}};

const KindInfo& Info(LabelKind kind) {
  const size_t i = static_cast<size_t>(kind);
  // A value past the table, kCount included, takes the last row and thus the lowest precedence.
  return kKinds[i < kKinds.size() ? i : kKinds.size() - 1];
}

}  // namespace

int PriorityOf(LabelKind kind) { return Info(kind).priority; }
std::string_view KindName(LabelKind kind) { return Info(kind).name; }
bool BeyondDensityLimit(LabelKind kind) { return Info(kind).beyondDensityLimit; }

}  // namespace kestra
