#pragma once

// How the program says that something was not done: a Result holds the
// value asked for or the Problem (or, where a caller tells failures apart
// by kind, another error type: the platform layer's StartFailure); a
// Status, "done" or the Problem. Neither can be dropped unread.

#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tamsel {

// What a caller does differently, beyond telling the reason.
enum class ProblemCode {
    Failed,     // it could not be done
    Cancelled,  // it was stopped by the user on its way
};

// Why something was not done: `reason` is French, for the user, worded as
// the function that gives it says (a phrase that reads after a colon, or a
// sentence).
struct Problem {
    std::string reason;
    ProblemCode code = ProblemCode::Failed;
};

template <typename T, typename E = Problem>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E problem) : state_(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return state_.index() == 0; }
    // Only when ok().
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // Only when not ok().
    const E& problem() const { return std::get<1>(state_); }
    const std::string& reason() const requires std::same_as<E, Problem> { return problem().reason; }

private:
    std::variant<T, E> state_;
};

class [[nodiscard]] Status {
public:
    // Done.
    Status() = default;
    Status(Problem problem) : problem_(std::move(problem)) {}

    bool ok() const { return !problem_; }
    bool cancelled() const { return problem_ && problem_->code == ProblemCode::Cancelled; }
    // Only when not ok().
    const Problem& problem() const { return *problem_; }
    const std::string& reason() const { return problem_->reason; }

private:
    std::optional<Problem> problem_;
};

}  // namespace tamsel
