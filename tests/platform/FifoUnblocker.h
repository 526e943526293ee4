#pragma once
// Tests that point a reader at a FIFO: should it open the FIFO after all, a writer comes and goes
// so that the test fails instead of hanging.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

struct FifoUnblocker {
    explicit FifoUnblocker(std::filesystem::path p)
        : thread([this, p] {
              while (!stop) {
                  const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FifoUnblocker() {
        stop = true;
        thread.join();
    }
    std::atomic<bool> stop{false};
    std::thread thread;
};
