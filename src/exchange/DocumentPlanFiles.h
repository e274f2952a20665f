#pragma once
#include <string>

#include "nav/CKestraDoc.h"

namespace kestra {

// The document's plan in every format Kestra knows, chosen by the file's extension: ".fp" and
// FliteStar ".txt" as the document reads them, the files of other programs through their
// readers and the waypoint matcher (which shows what became of each waypoint).
class DocumentPlanFiles {
 public:
  // An error text, empty when the plan is open (or, before the navigation data exists, waits
  // for it). An unknown extension is "Unsupported file-type!".
  static std::string Open(CKestraDoc& doc, const std::string& path);
  // Writes the plan, replacing the file atomically; any extension other than those of other
  // programs' formats writes ".fp". `notes` receives, in the pilot's words, what the format
  // could not carry; the document shows them, and the plan stays modified, so that nothing is
  // lost unasked.
  static std::string Save(CKestraDoc& doc, const std::string& path, std::string& notes);
};

}  // namespace kestra
