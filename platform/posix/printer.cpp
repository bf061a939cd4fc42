#include "platform/platform.h"

namespace tamsel::platform {
namespace {

// The queue in lp's answer "request id is QUEUE-12 (1 file(s))", whatever
// its language: the word that ends in a dash and the job's number.
std::string QueueOfRequest(const std::string& answer) {
    std::size_t start = 0;
    while (start < answer.size()) {
        const std::size_t end = answer.find_first_of(" \t\n", start);
        const std::string word = answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t dash = word.rfind('-');
        if (dash != std::string::npos && dash > 0 && dash + 1 < word.size() &&
            word.find_first_not_of("0123456789", dash + 1) == std::string::npos) {
            return word.substr(0, dash);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

std::string FirstLine(const std::string& text) {
    const std::size_t end = text.find('\n');
    return text.substr(0, end);
}

}  // namespace

// A job per document, each titled by its file's name, as the queue lists it.
PrintOutcome PrintDocuments(const std::vector<std::string>& documents) {
    std::string queue;
    for (const std::string& document : documents) {
        const ToolOutcome outcome = RunProgram({"lp", "--", document});
        if (!outcome.ok()) {
            return {false, "",
                    "la commande lp de CUPS est introuvable ; installez le paquet cups-client (sudo apt install "
                    "cups-client)"};
        }
        if (outcome.value().crashed || outcome.value().exitCode != 0) {
            const std::string answer = FirstLine(outcome.value().output);
            return {false, "",
                    "aucune imprimante par défaut ne les a pris" +
                        (answer.empty() ? "" : " (lp : « " + answer + " »)") +
                        " ; choisissez une imprimante par défaut dans les réglages de l’impression"};
        }
        if (queue.empty()) queue = QueueOfRequest(outcome.value().output);
    }
    return {true, queue, ""};
}

}  // namespace tamsel::platform
