#include "generation/background_task.h"

#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace tamsel {

Problem ThrownProblem(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return Problem{"la mémoire est insuffisante"};
    } catch (const platform::FileError& error) {
        return Problem{error.reason()};
    } catch (const std::exception& error) {
        // A fault of the program: its own words, for whoever is told of it.
        return Problem{std::string("erreur interne du programme (") + error.what() + ")"};
    } catch (...) {
        return Problem{"erreur interne du programme"};
    }
}

}  // namespace tamsel
