#pragma once
#include <string>

#include "core/Geodesy.h"
#include "nav/RecordService.h"

namespace kestra {

// The go-to dialog's state and rules without the window: what its fields show when it opens,
// what the pilot's text is looked up as, and what OK, "Info..." and "DME" accept. The view
// flies the result through its direct-to.
class GotoForm {
 public:
  explicit GotoForm(RecordService& records) : records_(records) {}

  // Before the dialog opens: the key to show (a record key such as "a.KHPN" or a bare
  // identifier), the OBS course (kNoAngle: none), the profile's target altitude (kNoAltitude:
  // none) and whether the map is in edit mode (the dialog then only finds).
  void Prepare(const std::string& key, double obsCourse, int altitudeFt, bool findMode);
  // The identifier field's text from the key; "Info..." enabled for an airport.
  void Open();

  // While typing: "Info..." is offered when the text names a known airport.
  bool InfoEnabledFor(const std::string& text);
  // OK: an error text (empty when accepted); on success key, radial and altitude are final.
  std::string Accept();
  // "Info..." and "DME": an error text (empty when the identifier was found).
  std::string AcceptLookup();

  // The altitude typed, in feet (the field holds hundreds of feet), kNoAltitude for none.
  int AltitudeFt() const;

  std::string key;
  std::string identText;
  std::string radialText;
  std::string altitudeText;
  bool reciprocal = false;
  bool findMode = false;
  bool infoEnabled = false;

 private:
  // `key` stays when it names the identifier typed, else the identifier is the key.
  void TakeIdentifier();

  RecordService& records_;
};

// Trimmed of spaces and tabs at both ends.
std::string TrimmedText(const std::string& text);

}  // namespace kestra
