// tamsel-liste: one certificate per row of a list, from the command line.

#include "filler/form_filler_runner.h"
#include "list/list_program.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/threads.h"

int main(int argc, char** argv) {
    using tamsel::platform::Stream;
    // Kept as a reference because services.cancel takes its address below: the run must see the
    // flag itself change, which a copy would not show.
    const std::atomic<bool>& interrupted = tamsel::platform::CatchInterrupts();
    tamsel::ListServices services;
    services.output = [](std::string_view text) { tamsel::platform::WriteText(Stream::Output, text); };
    services.errors = [](std::string_view text) { tamsel::platform::WriteText(Stream::Error, text); };
    // Output and input are asked about separately, since either can be redirected without the
    // other.
    services.outputIsTerminal = tamsel::platform::IsTerminal(Stream::Output);
    services.readInput = tamsel::platform::ReadStandardInput;
    services.inputIsTerminal = tamsel::platform::InputIsTerminal();
    services.processors = tamsel::platform::UsableProcessors();
    services.findProgram = tamsel::platform::FindProgram;
    // Made by a call, whereas the platform functions around it are handed over themselves.
    services.run = tamsel::FormFillerRunner();
    services.cancel = &interrupted;
    services.print = tamsel::platform::PrintDocuments;
    services.openDocument = tamsel::platform::OpenWithDefaultViewer;
    const int status = tamsel::RunListProgram(tamsel::platform::ProgramArguments(argc, argv), services);
    // Comes after the run and before the return; the status, already kept, is passed on unchanged.
    tamsel::platform::InterruptHandled();
    return status;
}
