#include "gps/PermissionNotice.h"

#include <string_view>

#include "gps/GpsTexts.h"

namespace kestra {

bool PermissionNotice::IsPermissionError(const std::string& status) {
  // The text up to the device name: "No permission to open ".
  const std::string_view format = gpstext::kNoPermission;
  return status.find(format.substr(0, format.find("%s"))) != std::string::npos;
}

std::string PermissionNotice::Filter(const std::string& status, bool scanning, bool receiverAnswers) {
  if (!scanning || receiverAnswers) {
    kept_.clear();
    return status;
  }
  if (IsPermissionError(status)) kept_ = status;
  return kept_.empty() ? status : kept_;
}

}  // namespace kestra
