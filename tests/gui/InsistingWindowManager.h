#pragma once
// A stand-in window manager for tests: it maps every window it is asked to map
// and answers every size request with its own size, as a tiling window manager
// does. It runs on a thread of its own with a connection of its own.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class InsistingWindowManager {
 public:
  // Takes the window manager's place on the display; throws if it cannot.
  InsistingWindowManager(const std::string& displayName, int width, int height);
  ~InsistingWindowManager();
  InsistingWindowManager(const InsistingWindowManager&) = delete;
  InsistingWindowManager& operator=(const InsistingWindowManager&) = delete;

  // Size requests received so far (configure requests that ask for a size).
  int sizeRequests() const { return sizeRequests_.load(); }

 private:
  struct Connection;
  void Run();

  std::unique_ptr<Connection> connection_;
  int width_, height_;
  std::atomic<int> sizeRequests_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
