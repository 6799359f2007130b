#pragma once
// The one exception type the GUI harness throws: a wait that ran out, a tool that failed, an X call that
// could not be answered. Its message always says what was being done or waited for.
#include <stdexcept>
#include <string>

namespace guitest {

class HarnessError : public std::runtime_error {
public:
    explicit HarnessError(const std::string& what) : std::runtime_error("GUI harness: " + what) {}
};

}  // namespace guitest
