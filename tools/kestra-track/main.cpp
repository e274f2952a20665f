// kestra-track: a track log for other programs (GPX, KML).
#include <iostream>

#include "TrackCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kestra::tools::RunKestraTrack(args, std::cout, std::cerr);
}
