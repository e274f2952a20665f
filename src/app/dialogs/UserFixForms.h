#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Geodesy.h"

namespace kestra {

class CKestraDoc;

// The fields of the user-fix editor as the pilot sees them.
struct UserFixFields {
  static constexpr const char* kAutoName = "<AUTO>";

  std::string name = kAutoName;
  bool vrp = false;
  int latDegrees = 0, latMinutes = 0, latHundredths = 0;
  char latHemisphere = 'N';
  int lonDegrees = 0, lonMinutes = 0, lonHundredths = 0;
  char lonHemisphere = 'E';

  // The fields of a fix's name (empty: "<AUTO>"), position and VRP mark. Each coordinate
  // shows its whole degrees and its minutes rounded to hundredths.
  static UserFixFields For(const std::string& name, const GeoPoint& position, bool vrp);
  // The position the fields give (radians).
  GeoPoint Position() const;
  // The name as it goes to the document: trimmed, and empty for a generated name.
  std::string NameToStore() const;
  // The first error of the fields: a number out of its range, a position off the globe, a
  // name with other characters than A-Z, 0-9 and ".", or longer than 9 (not counting "U.").
  // Empty when the fields may be stored.
  std::string Check() const;
};

// The editor: an existing fix (its old name) or a new one.
class UserFixEditor {
 public:
  UserFixEditor(CKestraDoc& doc, std::string oldName, const GeoPoint& position, bool vrp);

  const UserFixFields& Initial() const { return initial_; }
  bool IsNew() const { return oldName_.empty(); }
  // OK: the fields checked, then stored through the document. The error text to show while
  // the editor stays open, else empty with `added` the confirmation ("Added 'U.NAME'").
  std::string Confirm(const UserFixFields& fields, std::string& added);

 private:
  CKestraDoc& doc_;
  std::string oldName_;
  UserFixFields initial_;
};

// The list's hint at the other way to make a fix: the map's context menu, which a right-click
// opens with a mouse and a long touch on a touch screen.
std::string MapFixHint(bool touchScreen);

// The user-fix list: the names, and what its buttons do.
class UserFixListForm {
 public:
  explicit UserFixListForm(CKestraDoc& doc);

  // The fixes' names ("U.NAME") in the document's order.
  std::vector<std::string> Names() const;
  // Where a new fix is offered: the aircraft's position, else the simulator's start.
  GeoPoint DefaultPosition() const { return defaultPosition_; }
  UserFixEditor NewFix() const;
  // The editor of the named fix; none when there is no such fix.
  std::optional<UserFixEditor> Edit(const std::string& name) const;
  // Deletes the named fix; the error text ("Failed..fix in use!") or empty.
  std::string Delete(const std::string& name);
  // Writes the fixes when they changed; an error text when UserFix.NDB could not be written.
  std::string Save();

 private:
  CKestraDoc& doc_;
  GeoPoint defaultPosition_;
};

}  // namespace kestra
