#pragma once
// A request to end the program, which the desktop's loop answers; the headless runs only record
// it.
class Application {
  public:
    static void quit() { quitRequested = true; }
    static inline bool quitRequested = false;
    static void resetStatics() { quitRequested = false; }
};
