// A form filler that takes no time: writes a few bytes where pdftk would
// write its output ("output FILE"), and nothing else.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "output") != 0) continue;
        std::FILE* out = std::fopen(argv[i + 1], "wb");
        if (out == nullptr) return 1;
        std::fputs("%PDF-1.4\n%%EOF\n", out);
        return std::fclose(out) == 0 ? 0 : 1;
    }
    return 1;
}
