/*
 * Bytes enter at the back of one flat buffer through Append, and ExtractLine takes whole lines off
 * the front and moves the rest down. When a piece does not fit, what was buffered is lost too, and
 * input is skipped until a "\r\n" has gone by. Lines must therefore be taken out between appends
 * to keep room.
 */
#include "gps/LineAssembler.h"

#include <algorithm>
#include <cstring>

namespace kestra {

namespace {
constexpr char kTerminator[] = "\r\n";
constexpr int kTerminatorLength = 2;
}  // namespace

void LineAssembler::Append(const char* bytes, int n) {
  // The channel reads at most kCapacity bytes at a time; a larger caller is served piecewise.
  while (n > 0) {
    int piece = std::min(n, kCapacity);
    AppendPiece(bytes, piece);
    bytes += piece;
    n -= piece;
  }
}

void LineAssembler::AppendPiece(const char* bytes, int n) {
  if (count_ + n > kCapacity) {
    count_ = 0;
    resyncing_ = true;
    resyncMatched_ = 0;
  }
  if (resyncing_) {
    int i = 0;
    for (; i < n && resyncMatched_ < kTerminatorLength; ++i) {
      if (bytes[i] == kTerminator[resyncMatched_])
        ++resyncMatched_;
      else
        resyncMatched_ = bytes[i] == kTerminator[0] ? 1 : 0;
    }
    if (resyncMatched_ < kTerminatorLength) return;  // the whole chunk is discarded
    resyncing_ = false;
    resyncMatched_ = 0;
    bytes += i;
    n -= i;
  }
  std::memcpy(buffer_ + count_, bytes, static_cast<size_t>(n));
  count_ += n;
}

int LineAssembler::ExtractLine(char* out, int limit) {
  int end = -1;
  for (int i = 0; i + kTerminatorLength <= count_; ++i) {
    if (buffer_[i] == kTerminator[0] && buffer_[i + 1] == kTerminator[1]) {
      end = i;
      break;
    }
  }
  if (end < 0) return kNothing;
  // A line of exactly `limit` characters still fits. Longer ones are removed below as well, so
  // they cannot block the lines behind them.
  bool tooLong = end > limit;
  if (!tooLong) std::memcpy(out, buffer_, static_cast<size_t>(end));
  int consumed = end + kTerminatorLength;
  std::memmove(buffer_, buffer_ + consumed, static_cast<size_t>(count_ - consumed));
  count_ -= consumed;
  return tooLong ? kTooLong : end;
}

void LineAssembler::Clear() {
  count_ = 0;
  resyncing_ = false;
  resyncMatched_ = 0;
}

}  // namespace kestra
