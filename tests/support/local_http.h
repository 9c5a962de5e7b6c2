#pragma once
// A small HTTP server on 127.0.0.1 (a free port) inside the test process, for
// the network tests. Each path answers with a fixed Reply or one made per hit.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct Reply {
  Reply(int status = 200, std::string body = "", std::string contentType = "text/plain")  // NOLINT
      : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
  Reply& Header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  Reply& Delay(double seconds) {
    delaySeconds = seconds;
    return *this;
  }
  Reply& Chunked() {
    chunked = true;
    return *this;
  }

  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  // Holds the answer back this long (or until the server is released).
  double delaySeconds = 0;
  // Sent in chunks with no length announced.
  bool chunked = false;
};

class LocalHttp {
 public:
  LocalHttp();
  ~LocalHttp();
  LocalHttp(const LocalHttp&) = delete;
  LocalHttp& operator=(const LocalHttp&) = delete;

  bool running() const;
  int port() const { return port_; }
  std::string Url(const std::string& path) const;

  void Serve(const std::string& path, Reply reply);
  void Handle(const std::string& path, std::function<Reply()> make);
  // Hits on a path so far (from any thread).
  int hits(const std::string& path) const;
  // Lets every held-back answer go at once, now and later.
  void Release();
  // Stops listening; later connections are refused.
  void Stop();

 private:
  void WaitUntilListening();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// Steps frames of 1/60 s of game time, with a short real pause between them,
// until `done` holds or `wallSeconds` of real time pass; returns whether it held.
bool PumpUntil(const std::function<bool()>& done, double wallSeconds = 10);

}  // namespace test
