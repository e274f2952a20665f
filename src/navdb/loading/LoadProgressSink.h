#pragma once
#include <string>

#include "navdb/ProgressSink.h"

namespace kestra {

// Where the database loading reports to the user interface: a step text with the file index
// and count while it runs, and the summary once it ends. Progress returns false once the
// user has asked to stop; after that the sink passes nothing more on.
class LoadProgressSink : public ProgressSink {
 public:
  virtual void Finish(const std::string& text, int flag) = 0;
};

}  // namespace kestra
