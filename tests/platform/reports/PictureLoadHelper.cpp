// A program that loads one picture file as a report picture under a limit of
// its address space, for the tests of forged pictures: a decoder that asks
// for the memory a forged size declares fails there as it would on a small
// machine, and a crash shows as a signal instead of taking the test program
// down. It is built without the sanitizers, whose shadow memory cannot live
// under such a limit.
//
//   picture_load_helper FILE MEGABYTES
//   exit 0 printing "loaded W x H", 3 printing the refusal, 2 on bad use
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/reports/TPicture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE MEGABYTES\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.eof() && file.fail()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const rlim_t limit = static_cast<rlim_t>(std::strtoull(argv[2], nullptr, 10)) << 20;
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    try {
        reports::TPicture picture;
        picture.LoadFromBytes(bytes);
        std::printf("loaded %d x %d\n", picture.Width(), picture.Height());
        return 0;
    } catch (const std::exception& e) {
        std::printf("%s\n", e.what());
        return 3;
    }
}
