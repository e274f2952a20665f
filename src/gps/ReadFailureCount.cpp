/*
 * Sorts read errors into three verdicts; only the default case counts, and a retry neither raises
 * nor clears the count.
 */
#include "gps/ReadFailureCount.h"

#include <cerrno>

namespace kestra {

ReadFailureCount::Verdict ReadFailureCount::OnError(int systemError) {
  switch (systemError) {
    case EINTR:
    case EAGAIN:
      return Verdict::kRetry;
    case EIO:
    case ENXIO:
    case ENODEV:
      return Verdict::kFailed;
    default:
      return ++count_ >= kLimit ? Verdict::kFailed : Verdict::kEndPass;
  }
}

}  // namespace kestra
