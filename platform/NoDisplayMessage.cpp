/*
 * Builds the message as a returned string and prints nothing itself, telling an unset DISPLAY from
 * an empty one.
 */
#include "platform/NoDisplayMessage.h"

#include "messages/MessageText.h"

std::string NoDisplayMessage(const std::string& program, const char* display) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
  const std::string name = program.substr(program.rfind('/') + 1);
  const std::string tried = !display    ? "no display to open (DISPLAY is not set)"
                            : !*display ? "no display to open (DISPLAY is empty)"
                                        : "cannot open the display " + QuotedForMessage(display) + " (DISPLAY)";
  return name + ": " + tried +
         "; for a virtual one install the Debian packages xvfb and xauth (sudo apt-get install xvfb xauth) and run: "
         "xvfb-run -a " +
         program;
}
