#pragma once

namespace kestra {

// The receive buffer of a serial channel: collects chunks of bytes and cuts them into lines
// at "\r\n". A chunk that would overflow the buffer is dropped up to the next line end, so one
// bad burst costs one sentence, not the stream. Not synchronised; the channel guards it.
class LineAssembler {
 public:
  static constexpr int kCapacity = 1024;
  // Results of ExtractLine besides a length.
  static constexpr int kNothing = -1;
  static constexpr int kTooLong = -2;

  void Append(const char* bytes, int n);
  // Takes the first complete line off the front. Its length, with the line copied into `out`
  // (which must hold `limit` characters; no terminator is added); kTooLong when the line has
  // more than `limit` characters (it is removed, not copied); kNothing when no line is complete.
  int ExtractLine(char* out, int limit);
  void Clear();

  int Count() const { return count_; }
  bool Resyncing() const { return resyncing_; }

 private:
  void AppendPiece(const char* bytes, int n);

  char buffer_[kCapacity + 1];
  int count_ = 0;
  bool resyncing_ = false;
  // Characters of "\r\n" matched while resyncing; a match may straddle two chunks.
  int resyncMatched_ = 0;
};

}  // namespace kestra
