// kestra-db: queries the binary navigation databases from the command line.
#include <iostream>

#include "DbCommands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kestra::tools::RunKestraDb(args, std::cout, std::cerr);
}
