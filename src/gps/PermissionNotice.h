#pragma once
#include <string>

namespace kestra {

// Keeps a permission error of the port scan on the screen until a receiver answers. The scan
// moves on at once to ports that are absent or silent, and their "Invalid Port" or "No Gps
// Rcvr Activity" would otherwise hide, after a moment, the one reason why no receiver is found.
class PermissionNotice {
 public:
  // The status to show for this step's `status`. `scanning`: the ports are being scanned (a
  // fixed port shows its own status); `receiverAnswers`: sentences with good checksums arrive.
  std::string Filter(const std::string& status, bool scanning, bool receiverAnswers);
  static bool IsPermissionError(const std::string& status);

 private:
  std::string kept_;
};

}  // namespace kestra
