// The floor lqx_bench times the song's mouth track against: the least work any program must do
// to read a label file, reading it whole and splitting it into lines and their fields. Prints the
// number of fields, so that the work cannot be left out.
//
//   lqx_bench_lines_floor FILE

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lqx_bench_lines_floor FILE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "lqx_bench_lines_floor: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  std::vector<std::string_view> fields;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    while (!line.empty()) {
      const size_t blank = line.find_first_of(" \t\r");
      if (blank != 0) fields.push_back(line.substr(0, blank));
      line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
    }
  }
  std::printf("%zu\n", fields.size());
  return 0;
}
