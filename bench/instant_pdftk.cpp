// A form filler that takes no time: writes a few bytes where pdftk would
// write its output ("output FILE"), says the form's two fields when asked
// for them, a page count when asked for a file's data, and nothing else.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[2], "dump_data_fields_utf8") == 0) {
        return std::fputs("FieldName: TextBox\nFieldName: TextBox1\n", stdout) < 0 ? 1 : 0;
    }
    if (argc == 3 && std::strcmp(argv[2], "dump_data") == 0) {
        return std::fputs("NumberOfPages: 1\n", stdout) < 0 ? 1 : 0;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "output") != 0) continue;
        std::FILE* out = std::fopen(argv[i + 1], "wb");
        if (out == nullptr) return 1;
        std::fputs("%PDF-1.4\n%%EOF\n", out);
        return std::fclose(out) == 0 ? 0 : 1;
    }
    return 1;
}
