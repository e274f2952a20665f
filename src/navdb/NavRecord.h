#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"

namespace kestra {

// Type codes are bit sets; callers test single bits (an airport is also a site with elevation).
inline constexpr int kTypeVor = 1;
inline constexpr int kTypeNdb = 2;
inline constexpr int kTypeFix = 4;
inline constexpr int kTypeSite = 8;
inline constexpr int kTypeAirportBit = 16;
inline constexpr int kTypeAirport = kTypeSite | kTypeAirportBit;

// Usage bits of VORs, NDBs and fixes.
inline constexpr uint8_t kUsageTerminal = 0x10;
inline constexpr uint8_t kUsageLow = 0x20;
inline constexpr uint8_t kUsageHigh = 0x40;
inline constexpr uint8_t kUsageVrp = 0x80;

// A key is a two-character prefix ("a.", "v.", "n.", "f.") and the identifier, 13 characters
// at most.
inline constexpr size_t kMaxKeyLength = 13;

// One airport, VOR, NDB or fix that the system knows, found again by its key. Records are
// value-like: copies are made with Clone() and owned through unique_ptr.
class NavRecord {
 public:
  virtual ~NavRecord() = default;

  virtual std::unique_ptr<NavRecord> Clone() const = 0;
  virtual int GetType() const = 0;
  // The label line shown under the identifier.
  virtual std::string GetFreqText() const = 0;
  virtual void SetName(std::string_view text) = 0;
  virtual const char* GetName() const = 0;

  // The key, or without its two-character prefix.
  const char* GetKey(bool withoutPrefix = false) const;
  // Takes the key when it fits (13 characters at most); otherwise keeps the old one.
  bool SetKey(std::string_view text);

  GeoPoint position;
  // Currency status of the binary database that supplied the record (0 = current).
  uint8_t statusByte = 0;
  // Set on clones that a document list keeps.
  uint8_t ownedCopy = 0;

 protected:
  NavRecord() = default;
  NavRecord(const NavRecord&) = default;
  NavRecord& operator=(const NavRecord&) = default;

 private:
  std::string key_;
};

// Names of VORs, NDBs and sites keep their first 20 characters.
inline constexpr size_t kMaxRecordName = 20;

// Identifier order (records of one identifier in key order), each key once, the first
// `maxCount` kept: how lists of typed identifiers show them.
void SortByIdent(std::vector<std::unique_ptr<NavRecord>>& records, size_t maxCount);

}  // namespace kestra
