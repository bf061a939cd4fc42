// tamsel-modele: a school's own design made into a Tamsel form, from the
// command line.

#include "design/design_program.h"
#include "filler/form_filler_runner.h"
#include "platform/console.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    using tamsel::platform::Stream;
    // A reference to the shared flag, not a copy: services.cancel points to it for the whole run.
    const std::atomic<bool>& interrupted = tamsel::platform::CatchInterrupts();
    tamsel::design::DesignServices services;
    services.output = [](std::string_view text) { tamsel::platform::WriteText(Stream::Output, text); };
    services.errors = [](std::string_view text) { tamsel::platform::WriteText(Stream::Error, text); };
    services.findProgram = tamsel::platform::FindProgram;
    // The runner is an object made here, while findProgram is given the function itself.
    services.run = tamsel::FormFillerRunner();
    services.cancel = &interrupted;
    const int status = tamsel::design::RunDesignProgram(tamsel::platform::ProgramArguments(argc, argv), services);
    // Called once the program has returned, whatever its status, which then becomes the exit
    // status.
    tamsel::platform::InterruptHandled();
    return status;
}
