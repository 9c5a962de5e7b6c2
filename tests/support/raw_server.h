#pragma once
// A bare TCP server on 127.0.0.1 for the faults an HTTP library will not
// produce on purpose: a peer that takes the connection and says nothing, one
// that drips its answer a byte at a time, one whose body never ends. Every
// connection is served on the server's own thread, polled in short steps so
// that the destructor always ends it promptly.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace test {

class RawServer {
 public:
  enum class Mode {
    Silent,   // accepts, reads, never answers
    Drip,     // a valid header announcing a body, then one byte a second
    Endless,  // a valid header with no length, then body bytes for as long as the peer reads
  };

  explicit RawServer(Mode mode);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  bool running() const { return listener_ >= 0; }
  int port() const { return port_; }
  std::string Url(const std::string& path, const std::string& scheme = "http") const;
  // Connections accepted so far.
  int accepted() const { return accepted_.load(); }

 private:
  void Run();
  void Serve(int fd);

  Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

}  // namespace test
