#include <cstdio>

int main(int argc, char** argv) {
  std::puts("gravball");
  return 0;
}
