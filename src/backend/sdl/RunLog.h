#pragma once
// The desktop game's log file, $XDG_STATE_HOME/tamberlo/tamberlo.log (else
// ~/.local/state/tamberlo/), with the runs before it as tamberlo.1.log and tamberlo.2.log; and
// the quiet start: what the libraries print on the terminal while SDL starts (ALSA's complaints
// without a sound card) goes to the file instead.
#include <string>

namespace backend {

class RunLog {
  public:
    // Moves the last runs' files along and opens a new one; false (and no file) when the folder
    // cannot be made or written, in which case the game runs without one.
    static bool open();
    static void close();
    // Where the file is for this environment ("" without a home folder).
    static std::string path();
    // One line, as "LEVEL: text", when a file is open.
    static void write(const std::string& level, const std::string& text);
    // A line of the game's own for the terminal: it gets there while a Quiet is in force too.
    static void toTerminal(const std::string& line);

    // While one lives, the process's standard error goes to a temporary file; its end writes
    // what was caught to the log file, one "library:" line each, and puts standard error back.
    class Quiet {
      public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

      private:
        int saved_ = -1;
        int caught_ = -1;
    };
};

}  // namespace backend
