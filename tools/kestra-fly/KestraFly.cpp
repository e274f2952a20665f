// kestra-fly: flies the navigation engine without a window.
#include <iostream>

#include "FlyCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kestra::tools::RunKestraFly(args, std::cout, std::cerr);
}
