// io_floor IN OUT: the least any converter must do for IN, read it and write four times its
// size, in large blocks. The convert benchmark compares against this.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: io_floor IN OUT\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) {
    std::perror("io_floor");
    return 1;
  }
  constexpr size_t kBlock = 64 * 1024;
  std::vector<char> input(kBlock), output(4 * kBlock);
  ssize_t got;
  while ((got = read(in, input.data(), kBlock)) > 0) {
    if (write(out, output.data(), 4 * static_cast<size_t>(got)) != 4 * got) {
      std::perror("io_floor");
      return 1;
    }
  }
  return close(out) == 0 && got == 0 ? 0 : 1;
}
