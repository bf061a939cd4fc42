// One generation in the working directory with the names given on the
// command line, through the tests' stand-in for the dialog: the messages the
// dialog would show are printed instead.

#include <cstdio>

#include "generation/form_data.h"
#include "generation/generation_job.h"
#include "tests/test_support.h"

int main(int argc, char** argv) {
    tamsel::test::FakeWindow window(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
    try {
        tamsel::RunGenerationJob(window);
    } catch (const tamsel::FormDataError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    for (const std::string& event : window.events) std::printf("%s\n", event.c_str());
    return 0;
}
